#pragma once
#include <cstdint>

#include "engine/cell_span.h"
#include "engine/cone_arithmetic.h"
#include "engine/cone_setup.h"
#include "grids/grid_header.h"

namespace velmora {

// The search window of the source at (row, col), elevation z: the cells
// around it out to where the cone sinks below the floor, clipped to the grid.
// No cell outside it is ever tested.
struct search_window {
    cell_span rows;
    cell_span cols;

    [[nodiscard]] bool empty() const { return rows.empty() || cols.empty(); }
};

inline search_window floor_window(const cone_setup& setup, const grid_header& header,
                                  std::int32_t row, std::int32_t col, float z) {
    const double radius = (z - setup.floor) * setup.k;
    return {clipped_span(row, window_half_width(radius, header.dy, header.nrows), header.nrows),
            clipped_span(col, window_half_width(radius, header.dx, header.ncols), header.ncols)};
}

}  // namespace velmora
