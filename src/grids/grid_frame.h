#pragma once
#include <cstdint>

#include "grids/grid.h"

namespace velmora {

// Sets the outermost rows and columns of a grid of rows x cols cells to
// value: the cells a pass over the 3 x 3 neighbourhoods leaves out.
inline void fill_frame(code_grid& g, std::int32_t rows, std::int32_t cols, std::int32_t value) {
    for (std::int32_t r = 0; r < rows; ++r) {
        g(r, 0) = value;
        g(r, cols - 1) = value;
    }
    for (std::int32_t c = 0; c < cols; ++c) {
        g(0, c) = value;
        g(rows - 1, c) = value;
    }
}

}  // namespace velmora
