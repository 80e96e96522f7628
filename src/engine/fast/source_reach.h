#pragma once
#include <cmath>
#include <cstdint>

#include "engine/cone_arithmetic.h"

namespace velmora {

// How far the cone of one source can reach over ground no lower than a given
// elevation: a bound used to pass over whole blocks of cells without testing
// them one by one.
//
// A target passes the cone test when d² < (k·(zs − zt))², both sides
// computed as in reach_margin. Rounding to nearest is monotonic, so over a
// block whose lowest cell is `lowest` the computed d² is no smaller than
// that of the block's nearest cell, and the computed drop k·|zs − zt| no
// larger than k·(zs − lowest) or, for a target above the apex (which the
// headroom test limits to below zs + 0.1), k·(headroom − zs). The bound is
// computed with the very operations of the test, so comparing the block's
// nearest distance with it never discards a cell that passes: it needs no
// margin. Only the conversion of a reach into a count of cells (a square
// root, a quotient and the chord's difference) rounds differently from the
// test, and cells_within_reach answers that with one cell more.
struct source_reach {
    double zs = 0;        // source elevation plus source_lift [m]
    double headroom = 0;  // targets must lie below this [m]
    double k = 0;         // |cone cotangent|

    source_reach(float z, double cotangent)
        : zs(z + source_lift),
          headroom(static_cast<float>(z + target_headroom)),
          k(std::fabs(cotangent)) {}

    // The largest squared horizontal distance [m²] at which a cell no lower
    // than `lowest` may pass the cone test: it passes only if its squared
    // distance is below this. -1 when no such cell passes the headroom test.
    // Not-a-number when nothing can be said, which discards nothing.
    double squared_reach(float lowest) const {
        if (!(headroom > lowest)) return -1.0;
        const double below = zs - lowest;
        const double above = headroom - zs;
        const double drop = k * (below > above ? below : above);
        return drop * drop;
    }
};

// False when no cell at squared distance `nearest` or more lies within reach.
// A not-a-number reach keeps the cells.
[[nodiscard]] inline bool within_reach(double nearest, double squared_reach) {
    return !(nearest >= squared_reach);
}

// Squared distance [m²] from a source to the nearest cell of a block: the
// sum of the squares of the offsets to the block's nearest row and column,
// computed as reach_margin computes the distance of a cell.
inline double nearest_squared_distance(std::int32_t source_row, std::int32_t source_col,
                                       std::int32_t first_row, std::int32_t last_row,
                                       std::int32_t first_col, std::int32_t last_col, double dx,
                                       double dy) {
    const std::int32_t row =
        source_row < first_row ? first_row : (source_row > last_row ? last_row : source_row);
    const std::int32_t col =
        source_col < first_col ? first_col : (source_col > last_col ? last_col : source_col);
    const double gx = cell_offset(col, source_col, dx);
    const double gy = cell_offset(row, source_row, dy);
    return gx * gx + gy * gy;
}

// What is left of `squared_reach` along a row at `delta_y` from the source
// [m²]. Near the end of the reach the difference cancels; a row's chord may
// then come out short of a cell that passes, by less than a cell, which the
// extra cell of cells_within_reach takes in.
inline double squared_reach_along_row(double squared_reach, double delta_y) {
    return squared_reach - delta_y * delta_y;
}

// Cells along one axis on either side of the source that may lie within
// `squared_reach` of it, at `cell_size` per cell: one more than the plain
// quotient, so that rounding cannot cut off a cell that passes. `cells`
// when the reach is unbounded; -1 when nothing is in reach.
namespace reach_detail {

inline std::int32_t cells_of_quotient(double quotient, std::int32_t cells) {
    if (!(quotient < cells)) return cells;
    // The conversion truncates, the floor of a quotient that is not negative.
    const std::int32_t half = static_cast<std::int32_t>(quotient) + 1;
    return half < cells ? half : cells;
}

}  // namespace reach_detail

inline std::int32_t cells_within_reach(double squared_reach, double cell_size, std::int32_t cells) {
    if (squared_reach < 0) return -1;
    return reach_detail::cells_of_quotient(std::sqrt(squared_reach) / std::fabs(cell_size), cells);
}

// 1 / |cell_size| rounded up by more than the roundings of the quotient:
// with it cells_within_reach_scaled multiplies where cells_within_reach
// divides and never answers fewer cells. fl(1/c)·(1 + 2^-50), rounded, is
// at least (1 + 2^-51)/c, so the product with a root Q is at least
// (1 + 2^-52)·Q/c, above the rounded quotient fl(Q/c) <= (1 + 2^-53)·Q/c.
inline double reach_cell_scale(double cell_size) {
    return 1.0 / std::fabs(cell_size) * (1 + 0x1p-50);
}

// cells_within_reach with the scale of the cell size (reach_cell_scale):
// the same cells or, for a quotient within a few units in the last place
// below a whole number, one more.
inline std::int32_t cells_within_reach_scaled(double squared_reach, double scale,
                                              std::int32_t cells) {
    if (squared_reach < 0) return -1;
    return reach_detail::cells_of_quotient(std::sqrt(squared_reach) * scale, cells);
}

}  // namespace velmora
