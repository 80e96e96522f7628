#pragma once
#include <algorithm>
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

// The direction sector a source's targets are held to.
inline direction_sector working_sector_of(const fast_cone_inputs& in, const followed_source& s) {
    return in.setup.per_source ? sector_of_source(in.setup.reference, in.codes.codes(s.row, s.col))
                               : in.setup.reference;
}

namespace reach_detail {

// The blocks of the pyramid's levels stop and above that the descent from
// the top keeps: a block at a squared distance from the source its lowest
// cell's reach cannot cover holds no cell under the cone, nor does any
// block it holds. `hull` grows to the cells of `window` in every kept
// block of level `stop`.
struct reached_blocks {
    const lowest_ground_pyramid& ground;
    const grid_header& header;
    const source_reach& reach;
    std::int32_t row;
    std::int32_t col;
    search_window window;
    std::int32_t stop;
    search_window hull{{0, -1}, {0, -1}};

    void visit(std::int32_t level, std::int32_t i, std::int32_t j) {
        const lowest_ground_pyramid::level& blocks = ground.at(level);
        const cell_span rows =
            overlap({i << blocks.row_shift, ((i + 1) << blocks.row_shift) - 1}, window.rows);
        const cell_span cols =
            overlap({j << blocks.col_shift, ((j + 1) << blocks.col_shift) - 1}, window.cols);
        const double nearest = nearest_squared_distance(row, col, rows.first, rows.last, cols.first,
                                                        cols.last, header.dx, header.dy);
        if (!within_reach(nearest, reach.squared_reach(blocks.at(i, j)))) return;
        if (level == stop) {
            if (hull.empty()) {
                hull = {rows, cols};
            } else {
                hull.rows = {std::min(hull.rows.first, rows.first),
                             std::max(hull.rows.last, rows.last)};
                hull.cols = {std::min(hull.cols.first, cols.first),
                             std::max(hull.cols.last, cols.last)};
            }
            return;
        }
        children(level, {rows, cols});
    }

    // The blocks of level - 1 within `cells` (of a block of `level`, or
    // the whole window above the top).
    void children(std::int32_t level, const search_window& cells) {
        const lowest_ground_pyramid::level& below = ground.at(level - 1);
        for (std::int32_t i = cells.rows.first >> below.row_shift;
             i <= cells.rows.last >> below.row_shift; ++i) {
            for (std::int32_t j = cells.cols.first >> below.col_shift;
                 j <= cells.cols.last >> below.col_shift; ++j)
                visit(level - 1, i, j);
        }
    }
};

}  // namespace reach_detail

// Level of the pyramid whose blocks bound a source's window: blocks of
// 32 rows by 128 columns (above level 1's 8 by 32), a few per cone.
inline constexpr std::int32_t window_block_level = 2;

inline search_window reach_window_of(const fast_cone_inputs& in, std::int32_t row, std::int32_t col,
                                     float z) {
    const grid_header& h = in.header;
    search_window window = floor_window(in.setup, h, row, col, z);
    const source_reach reach(z, in.setup.k);
    const double all = reach.squared_reach(in.ground.lowest_overall());
    window.rows =
        overlap(window.rows, clipped_span(row, cells_within_reach(all, h.dy, h.nrows), h.nrows));
    window.cols =
        overlap(window.cols, clipped_span(col, cells_within_reach(all, h.dx, h.ncols), h.ncols));
    if (window.empty() || in.ground.levels() <= window_block_level) return window;
    // Cut to the blocks around the source that the cone may reach, within
    // the pyramid's own rows (a band of rows has fewer than its header).
    const search_window within{overlap(window.rows, {0, in.ground.at(0).rows - 1}), window.cols};
    if (within.empty()) return within;
    reach_detail::reached_blocks kept{in.ground, h, reach, row, col, within, window_block_level};
    kept.children(in.ground.levels(), within);
    return kept.hull;
}

}  // namespace velmora
