#pragma once
#include <cmath>
#include <limits>

#include "engine/cone_arithmetic.h"
#include "engine/cone_mode.h"

namespace velmora {

// The modes whose accumulator keeps the largest contribution: a pair that
// cannot exceed what a cell holds changes nothing, whatever the order.
[[nodiscard]] constexpr bool keeps_largest(cone_mode mode) {
    return mode == cone_mode::max_energy || mode == cone_mode::max_velocity ||
           mode == cone_mode::envelope;
}

// No less than any accumulator value a source (apex zs, cotangent k) can
// record in one of these modes on a cell at squared distance `nearest` [m²]
// or more whose ground lies no lower than `lowest`: the velocity of the
// largest drop, zs - √nearest/k - lowest, or the cone surface zs - √nearest/k,
// each with a margin far above the rounding of the pair's own arithmetic
// (which rounds to float twice). +infinity when nothing can be said.
inline double largest_contribution_bound(cone_mode mode, double zs, double k, double nearest,
                                         float lowest) {
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    if (!(k > 0) || !std::isfinite(lowest) || !std::isfinite(nearest)) return unbounded;
    const double surface = zs - std::sqrt(nearest) / k;
    const double margin = 0x1p-20 * (4 * std::fabs(zs) + 4 * std::fabs(lowest) + 1);
    if (mode == cone_mode::envelope) return surface + margin;
    const double drop = surface - lowest + margin;
    if (!(drop > 0)) return 0;
    return std::sqrt(drop * twice_gravity) * (1 + 0x1p-20);
}

}  // namespace velmora
