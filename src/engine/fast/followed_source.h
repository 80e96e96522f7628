#pragma once
#include <cstdint>

#include "engine/fast/cone_window.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/source_reach.h"

namespace velmora {

// A source the propagation follows, with the cells its cone can reach at all:
// its search window cut to where the cone still reaches the DEM's lowest
// cell. Needs the whole pyramid of lowest ground.
struct followed_source {
    std::int32_t row = 0;
    std::int32_t col = 0;
    float z = 0;
    search_window reach;
};

inline search_window reach_window_of(const fast_cone_inputs& in, std::int32_t row, std::int32_t col,
                                     float z) {
    const grid_header& h = in.header;
    search_window window = floor_window(in.setup, h, row, col, z);
    const double all = source_reach(z, in.setup.k).squared_reach(in.ground.lowest_overall());
    window.rows =
        overlap(window.rows, clipped_span(row, cells_within_reach(all, h.dy, h.nrows), h.nrows));
    window.cols =
        overlap(window.cols, clipped_span(col, cells_within_reach(all, h.dx, h.ncols), h.ncols));
    return window;
}

}  // namespace velmora
