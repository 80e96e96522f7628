#pragma once
#include <cstdint>

#include "engine/cone_accumulators.h"
#include "engine/cone_arithmetic.h"
#include "engine/cone_mode.h"
#include "engine/fast/sight_walk.h"
#include "engine/fast/with_cone_mode.h"

namespace velmora {

// The cells of one row segment that one source may reach, tested exactly as
// the straightforward loop tests them, in two steps: first the cheap tests
// and the cone test for every cell of the segment, free of branches so the
// compiler can vectorise it, then the direction test and the contribution
// for the cells that passed.

// Longest segment the kernel takes at once.
inline constexpr std::int32_t kernel_cells = 64;

// Marks the cells first .. first + count - 1 (count <= kernel_cells) of a
// row that pass the already-reached test (reach mode only), the headroom
// test, the nodata test and the cone test. `pair` holds the source part and
// the row's delta_y. Answers the number of marked cells.
template <bool skip_reached>
inline std::int32_t mark_cells_under_cone(const float* ground, const float* sums,
                                          std::int32_t first, std::int32_t count,
                                          std::int32_t source_col, double dx, float z,
                                          double nodata, const cone_pair& pair,
                                          std::uint8_t* marks) {
    // The offset of the first cell in cells; adding the index keeps it the
    // exact whole number cell_offset converts, in a form that vectorises.
    const std::int32_t offset = first - source_col;
    std::int32_t marked = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const float zt = ground[first + i];
        cone_pair p = pair;
        p.zt = zt;
        p.delta_x = static_cast<double>(offset + i) * dx;
        bool pass =
            below_source_headroom(z, zt) & !is_nodata_cell(zt, nodata) & (reach_margin(p) < 0);
        if constexpr (skip_reached) pass = pass & !(sums[first + i] > 0);
        marks[i] = pass;
        marked += pass;
    }
    return marked;
}

// Records the contributions of the marked cells that also pass the
// direction test (when `working` is given) and the line-of-sight test from
// the source (when `sight` is given; the cells lie in row `row`); answers how
// many were recorded.
// The mode is fixed at compile time so that the choice of contribution
// leaves the loop.
template <cone_mode mode>
inline std::int32_t record_marked_cells_as(const std::uint8_t* marks, std::int32_t first,
                                           std::int32_t count, std::int32_t source_col, double dx,
                                           const float* ground, float* sums,
                                           std::int32_t* contributions, const cone_pair& pair,
                                           const direction_sector* working, double limit,
                                           sight_walk* sight, std::int32_t row,
                                           float& running_max) {
    std::int32_t recorded = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!marks[i]) continue;
        const std::int32_t q = first + i;
        cone_pair p = pair;
        p.zt = ground[q];
        p.delta_x = cell_offset(q, source_col, dx);
        if (working && !within_sector(p, *working, limit)) continue;
        if (sight && !sight->clear_to(row, q)) continue;
        record_contribution(mode, p, sums[q], is_mean_mode(mode) ? contributions + q : nullptr,
                            running_max);
        ++recorded;
    }
    return recorded;
}

inline std::int32_t record_marked_cells(cone_mode mode, const std::uint8_t* marks,
                                        std::int32_t first, std::int32_t count,
                                        std::int32_t source_col, double dx, const float* ground,
                                        float* sums, std::int32_t* contributions,
                                        const cone_pair& pair, const direction_sector* working,
                                        double limit, sight_walk* sight, std::int32_t row,
                                        float& running_max) {
    return with_cone_mode(mode, [&](auto fixed) {
        return record_marked_cells_as<decltype(fixed)::value>(
            marks, first, count, source_col, dx, ground, sums, contributions, pair, working, limit,
            sight, row, running_max);
    });
}

}  // namespace velmora
