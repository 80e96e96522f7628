#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "engine/cone_setup.h"
#include "grids/grid_header.h"

namespace velmora {

// Rows or columns [first, last] of a search window; empty when last < first.
struct cell_span {
    std::int32_t first = 0;
    std::int32_t last = -1;

    bool empty() const { return last < first; }
};

// The cells centre - half .. centre + half, clipped to 0 .. cells - 1.
inline cell_span clipped_span(std::int32_t centre, std::int32_t half, std::int32_t cells) {
    const std::int64_t first = static_cast<std::int64_t>(centre) - half;
    const std::int64_t last = static_cast<std::int64_t>(centre) + half;
    return {static_cast<std::int32_t>(std::max<std::int64_t>(first, 0)),
            static_cast<std::int32_t>(std::min<std::int64_t>(last, cells - 1))};
}

inline cell_span overlap(cell_span a, cell_span b) {
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// The search window of the source at (row, col), elevation z: the cells
// around it out to where the cone sinks below the floor, clipped to the grid.
// No cell outside it is ever tested.
struct search_window {
    cell_span rows;
    cell_span cols;

    bool empty() const { return rows.empty() || cols.empty(); }
};

inline search_window floor_window(const cone_setup& setup, const grid_header& header,
                                  std::int32_t row, std::int32_t col, float z) {
    const double radius = (z - setup.floor) * setup.k;
    return {clipped_span(row, window_half_width(radius, header.dy, header.nrows), header.nrows),
            clipped_span(col, window_half_width(radius, header.dx, header.ncols), header.ncols)};
}

}  // namespace velmora
