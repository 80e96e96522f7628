#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/cell_span.h"
#include "engine/cone_arithmetic.h"
#include "engine/fast/sight_walk.h"
#include "engine/reach_angle.h"

namespace velmora {

// The largest steepness a source may give a cell at squared distance
// `nearest` or more over ground that allows `squared_reach` (source_reach)
// with cone cotangent k: the squared drop over the squared distance, with a
// margin above the rounding of both.
inline double steepness_bound(double squared_reach, double k, double nearest) {
    return squared_reach / (k * k) / nearest * (1.0 + 0x1p-20);
}

// The lowest accumulator of cells `cols`.
inline float lowest_accumulator(const float* sums, cell_span cols) {
    float lowest = sums[cols.first];
    for (std::int32_t q = cols.first + 1; q <= cols.last; ++q) lowest = std::min(lowest, sums[q]);
    return lowest;
}

// True when every accumulator of cells `cols` holds at least `bound`: no
// pair below the bound can raise them. A not-a-number bound keeps them.
inline bool all_at_least(const float* sums, cell_span cols, double bound) {
    return static_cast<double>(lowest_accumulator(sums, cols)) >= bound;
}

// False when the pair's steepness cannot exceed a, the steepness the cell
// holds: the cone's h²/d² (which the window only lowers) below a·d², with a
// margin far beyond the rounding of the quotient to a float. Only the
// pairs that may raise the maximum pay for the division, and the maximum
// stays that of all pairs, whatever the order.
inline bool may_be_steeper(const cone_pair& p, float a) {
    const double h = p.zs - p.zt;
    const double d2 = p.delta_x * p.delta_x + p.delta_y * p.delta_y;
    return !(h * h < static_cast<double>(a) * d2 * (1.0 - 0x1p-30));
}

// The reach angle form of record_marked_cells: the marked cells of a row
// segment `delta_row` rows from the source that also pass the direction test
// (when `working` is given) keep the larger of their steepness and this
// pair's, as the straightforward loop records them. Answers how many passed.
inline std::int32_t record_marked_angles(const std::uint8_t* marks, std::int32_t first,
                                         std::int32_t count, std::int32_t source_col,
                                         std::int32_t delta_row, double dx, const float* ground,
                                         float* sums, const cone_pair& pair,
                                         const direction_sector* working, double limit,
                                         const angle_window& window, sight_walk* sight,
                                         std::int32_t row) {
    std::int32_t recorded = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!marks[i]) continue;
        const std::int32_t q = first + i;
        cone_pair p = pair;
        p.zt = ground[q];
        p.delta_x = cell_offset(q, source_col, dx);
        if (working && !within_sector(p, *working, limit)) continue;
        // A pair that cannot raise the cell's angle needs no sight line.
        if (!may_be_steeper(p, sums[q])) {
            ++recorded;
            continue;
        }
        if (sight && !sight->clear_to(row, q)) continue;
        ++recorded;
        record_reach_angle(pair_steepness(p, window, delta_row, q - source_col), sums[q]);
    }
    return recorded;
}

}  // namespace velmora
