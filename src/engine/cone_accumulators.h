#pragma once
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "engine/cone_mode.h"
#include "grids/grid.h"

namespace velmora {

// The work grids of one propagation: per cell an accumulator A (0 at the
// start) and, in the mean modes only, the number of contributions; and the
// largest accumulator recorded so far.
struct cone_accumulators {
    value_grid sums;
    code_grid contributions;
    float running_max = 0;
};

// Sizes the work grids for rows x cols cells. Throws std::bad_alloc.
inline void start_accumulators(cone_accumulators& work, cone_mode mode, std::int32_t rows,
                               std::int32_t cols) {
    work.sums.resize(rows, cols, 0.0f);
    if (is_mean_mode(mode)) {
        work.contributions.resize(rows, cols, 0);
    } else {
        work.contributions.release();
    }
    work.running_max = 0;
}

// Records the contribution of a pair that passed every test into the
// target's accumulator a and contribution count n (mean modes only).
inline void record_contribution(cone_mode mode, const cone_pair& pair, float& a, std::int32_t* n,
                                float& running_max) {
    switch (mode) {
        case cone_mode::reach:
            a = 1.0f;
            return;
        case cone_mode::count:
            a = a + 1.0f;
            break;
        case cone_mode::max_energy:
        case cone_mode::max_velocity: {
            const float v = block_velocity(drop_below_cone(pair));
            if (v > a) a = v;
            break;
        }
        case cone_mode::mean_energy:
        case cone_mode::mean_velocity:
            a = a + block_velocity(drop_below_cone(pair));
            *n += 1;
            return;
        case cone_mode::reach_angle:
            // Needs the source's window besides the pair: record_reach_angle.
            return;
        case cone_mode::envelope: {
            const float e = cone_surface(drop_below_cone(pair), pair.zt);
            if (e > a) a = e;
            break;
        }
    }
    if (running_max < a) running_max = a;
}

}  // namespace velmora
