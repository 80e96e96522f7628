#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/cone_arithmetic.h"
#include "engine/cone_mode.h"
#include "engine/fast/float_cone_test.h"
#include "engine/reach_angle.h"

namespace velmora {

// The cells of one row segment under one source's cone, for the kernels.
struct segment_cells {
    const float* ground;
    float* sums;
    std::int32_t* contributions;  // mean modes only
    std::int32_t first;           // the segment's first column
    std::int32_t count;           // its cells
    std::int32_t source_col;
    double dx;
    float z;  // the source's elevation
    double nodata;
    // Per column offset o from the source, (o·dx)² [m²], at index o.
    const double* squared_offsets;
    // The kernels with a direction limit: the source's sector and the limit
    // of within_sector.
    const direction_sector* working = nullptr;
    double limit = 0;
    // The count and reach modes without a direction limit: the cone test in
    // float (float_cone_test.h) when float_bound is not negative, with
    // float((o·dx)²) at index o and the nodata test as an interval.
    float float_bound = -1;
    const float* float_offsets = nullptr;
    nodata_interval nodata_floats;
    // Every cell that is not nodata lies above nodata_floats.high (the
    // DEM's lowest ground does), so a cell above it is not nodata.
    bool nodata_below = false;
    // The kernels of many rows (rows_kernel): cells per row of the grids
    // whose row 0 ground, sums and contributions point at, and whether the
    // number of cells that passed is wanted in the count mode (it is in
    // every other mode).
    std::int32_t row_cells = 0;
    bool tallied = true;
};

// The float cone test's constants of one source and row
// (float_tested_segment).
struct float_cone_terms {
    float headroom;  // float(z + target_headroom)
    float zs;
    float k;
    float along;  // float(delta_y²)
    float bound;  // float_cone_bound
    nodata_interval nodata;

    float_cone_terms(const segment_cells& s, const cone_pair& pair)
        : headroom(static_cast<float>(s.z + target_headroom)),
          zs(static_cast<float>(pair.zs)),
          k(static_cast<float>(pair.k)),
          along(static_cast<float>(pair.delta_y * pair.delta_y)),
          bound(s.float_bound),
          nodata(s.nodata_floats) {}

    template <bool nodata_below>
    [[nodiscard]] bool is_valid(float zt) const {
        if constexpr (nodata_below) return (headroom > zt) & (zt > nodata.high);
        return (headroom > zt) & !nodata.holds(zt);
    }
    // The float margin of a cell whose (o·dx)² in float is `across`.
    [[nodiscard]] float margin(float zt, float across) const {
        const float drop = k * (zs - zt);
        return (across + along) - drop * drop;
    }
};

// A count accumulator or a reach accumulator takes a cell that passed:
// answers whether it counts (in the reach mode, only once not yet reached).
template <cone_mode mode>
[[gnu::always_inline]] inline bool add_passed(float& sum, bool pass) {
    const float a = sum;
    if constexpr (mode == cone_mode::reach) {
        pass = pass & !(a > 0);
        sum = pass ? 1.0f : a;
    } else {
        sum = a + (pass ? 1.0f : 0.0f);
    }
    return pass;
}

// The cells of segment s whose float margin its bound leaves open, tested
// in double as fused_segment tests them; answers how many passed.
template <cone_mode mode, bool nodata_below>
inline std::int32_t retest_open_cells(const segment_cells& s, const cone_pair& pair) {
    const float_cone_terms t(s, pair);
    const std::int32_t offset = s.first - s.source_col;
    const float* ground = s.ground + s.first;
    float* sums = s.sums + s.first;
    const float* across = s.float_offsets + offset;
    const double* across_exact = s.squared_offsets + offset;
    const double along_exact = pair.delta_y * pair.delta_y;
    std::int32_t passed = 0;
    for (std::int32_t i = 0; i < s.count; ++i) {
        const float zt = ground[i];
        const float margin = t.margin(zt, across[i]);
        if (!t.is_valid<nodata_below>(zt) || margin < -t.bound || margin > t.bound) continue;
        cone_pair p = pair;
        p.zt = zt;
        passed += add_passed<mode>(sums[i], reach_margin_at(across_exact[i] + along_exact, p) < 0);
    }
    return passed;
}

// The count and reach modes of fused_segment with the cone test in float:
// every cell the float margin decides in one vectorised pass, then the few
// it leaves open (computed again with the very same float operations)
// tested in double, as fused_segment tests them. A cell is left open by its
// margin alone; whether it is data at all is asked again with it.
template <cone_mode mode, bool nodata_below>
[[gnu::always_inline]] inline std::int32_t float_tested_segment(const segment_cells& s,
                                                                const cone_pair& pair) {
    static_assert(mode == cone_mode::count || mode == cone_mode::reach);
    const std::int32_t offset = s.first - s.source_col;
    const std::int32_t count = s.count;
    const float* ground = s.ground + s.first;
    float* sums = s.sums + s.first;
    const float* across = s.float_offsets + offset;
    const float headroom = static_cast<float>(s.z + target_headroom);
    const float zs = static_cast<float>(pair.zs);
    const float k = static_cast<float>(pair.k);
    const float along = static_cast<float>(pair.delta_y * pair.delta_y);
    const float bound = s.float_bound;
    const nodata_interval nodata = s.nodata_floats;
    const auto is_valid = [&](float zt) {
        if constexpr (nodata_below) return (headroom > zt) & (zt > nodata.high);
        return (headroom > zt) & !nodata.holds(zt);
    };
    const auto add = [&](std::int32_t i, bool pass) {
        const float a = sums[i];
        if constexpr (mode == cone_mode::reach) {
            pass = pass & !(a > 0);
            sums[i] = pass ? 1.0f : a;
        } else {
            sums[i] = a + (pass ? 1.0f : 0.0f);
        }
        return pass;
    };
    std::int32_t passed = 0;
    std::int32_t open = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const float zt = ground[i];
        const bool valid = is_valid(zt);
        const float drop = k * (zs - zt);
        const float margin = (across[i] + along) - drop * drop;
        passed += add(i, valid & (margin < -bound));
        open += !(margin < -bound) & !(margin > bound);
    }
    if (open == 0) return passed;
    return passed + retest_open_cells<mode, nodata_below>(s, pair);
}

// within_sector of a pair at squared distance d2 = squared_distance, dx and
// dy its offsets: the same operations, the branches made choices, so that
// the loop of the kernel vectorises. A length that is not finite counts as 0.
[[gnu::always_inline]] inline bool within_sector_at(double d2, double dx, double dy,
                                                    const direction_sector& working, double limit) {
    const double root = std::sqrt(d2);
    const double n = root <= std::numeric_limits<double>::max() ? root : 0.0;
    const double cosine = n > 0 ? (dy / n) * working.uy + (dx / n) * working.ux : 1.0;
    return ((dx == 0) & (dy == 0)) | !(cosine < limit);
}

// The cell tests of mark_cells_under_cone and the contribution of
// record_contribution in one pass without branches, for a source without a
// direction limit or a sight test: every cell is computed and its
// accumulator keeps its old value where the cell does not pass, which is
// the same value an untouched accumulator holds (an accumulator never holds
// -0, so adding +0 leaves it as it is). The largest value ever recorded is
// not kept here: accumulators only grow, so the result pass takes it from
// them. Answers the number of cells that passed the cone test (in the reach
// mode, of those not yet reached). With `directed` a cell also has to pass
// the direction test of s.working to be recorded.
template <cone_mode mode, bool directed = false>
[[gnu::always_inline]] inline std::int32_t fused_segment(const segment_cells& s,
                                                         const cone_pair& pair) {
    if constexpr (!directed && (mode == cone_mode::count || mode == cone_mode::reach)) {
        if (s.float_bound >= 0) {
            return s.nodata_below ? float_tested_segment<mode, true>(s, pair)
                                  : float_tested_segment<mode, false>(s, pair);
        }
    }
    // Copied first: the counts written below must not seem to alias them.
    const std::int32_t offset = s.first - s.source_col;
    const std::int32_t count = s.count;
    const float z = s.z;
    const double nodata = s.nodata;
    const cone_pair source = pair;
    const float* ground = s.ground + s.first;
    float* sums = s.sums + s.first;
    std::int32_t* contributions = is_mean_mode(mode) ? s.contributions + s.first : nullptr;
    // The squared distances as reach_margin sums them, the column's part
    // looked up.
    const double* across = s.squared_offsets + offset;
    const double along = source.delta_y * source.delta_y;
    const direction_sector working = directed ? *s.working : direction_sector{};
    const double limit = s.limit;
    std::int32_t passed = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const float zt = ground[i];
        cone_pair p = source;
        p.zt = zt;
        const double d2 = across[i] + along;
        bool pass = below_source_headroom(z, zt) & !is_nodata_cell(zt, nodata) &
                    (reach_margin_at(d2, p) < 0);
        if constexpr (mode != cone_mode::reach) passed += pass;
        if constexpr (directed) {
            pass = pass & within_sector_at(d2, static_cast<double>(offset + i) * s.dx,
                                           source.delta_y, working, limit);
        }
        const float a = sums[i];
        if constexpr (mode == cone_mode::reach) {
            // Counted once not yet reached, for the strips' open cells.
            pass = pass & !(a > 0);
            sums[i] = pass ? 1.0f : a;
            passed += pass;
        } else if constexpr (mode == cone_mode::count) {
            sums[i] = a + (pass ? 1.0f : 0.0f);
        } else if constexpr (mode == cone_mode::max_energy || mode == cone_mode::max_velocity) {
            const float v = block_velocity(drop_below_cone_at(d2, p));
            sums[i] = pass & (v > a) ? v : a;
        } else if constexpr (is_mean_mode(mode)) {
            const float v = block_velocity(drop_below_cone_at(d2, p));
            sums[i] = a + (pass ? v : 0.0f);
            contributions[i] += pass;
        } else if constexpr (mode == cone_mode::envelope) {
            const float e = cone_surface(drop_below_cone_at(d2, p), zt);
            sums[i] = pass & (e > a) ? e : a;
        } else if constexpr (mode == cone_mode::reach_angle) {
            // pair_steepness where the window cannot bite (see reach_angle_kernel_of).
            const double h = p.zs - p.zt;
            const float t = steepness_value((h * h) / d2);
            sums[i] = pass & (t > a) ? t : a;
        }
    }
    return passed;
}

}  // namespace velmora
