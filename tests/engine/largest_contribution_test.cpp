#include "engine/fast/largest_contribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/cone_arithmetic.h"

// The bound by which the fast engine passes over a row segment in the modes
// that keep the largest contribution must lie above every contribution a
// pair of the segment can record, deep holes and large elevations included.

namespace velmora {
namespace {

TEST(LargestContribution, BoundsEveryPairOfTheSegment) {
    std::mt19937 random(22);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double elevations[] = {0.0, 1500.0, 3000.0, -400.0, 8848.0, 1e7};
    for (int n = 0; n < 200000; ++n) {
        const float z = static_cast<float>(elevations[n % 6] * (0.5 + unit(random)));
        const double k = cone_cotangent(1.0 + 88.0 * unit(random));
        cone_pair p;
        p.k = k;
        p.zs = z + source_lift;
        p.delta_x = std::floor(200 * unit(random) - 100) * 5.0;
        p.delta_y = std::floor(200 * unit(random) - 100) * 5.0;
        const double hole = n % 7 == 0 ? -1e30 : -2000.0 * unit(random);
        p.zt = static_cast<float>(z + hole * unit(random));
        const float lowest = static_cast<float>(p.zt - (n % 3 == 0 ? 0.0 : 10.0 * unit(random)));
        const double nearest = (p.delta_x * p.delta_x + p.delta_y * p.delta_y) * unit(random);
        const float v = block_velocity(drop_below_cone(p));
        const float e = cone_surface(drop_below_cone(p), p.zt);
        EXPECT_LE(v, largest_contribution_bound(cone_mode::max_velocity, p.zs, k, nearest, lowest))
            << n;
        EXPECT_LE(e, largest_contribution_bound(cone_mode::envelope, p.zs, k, nearest, lowest))
            << n;
        if (HasFailure()) return;
    }
}

TEST(LargestContribution, SaysNothingWhereItCannot) {
    const double inf = std::numeric_limits<double>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(largest_contribution_bound(cone_mode::max_velocity, 100, 1, 25, nan), inf);
    EXPECT_EQ(largest_contribution_bound(cone_mode::max_velocity, 100, -1, 25, 0), inf);
    EXPECT_EQ(largest_contribution_bound(cone_mode::envelope, 100, 1, inf, 0), inf);
    // Ground above the cone everywhere: no velocity above 0.
    EXPECT_EQ(largest_contribution_bound(cone_mode::max_velocity, 100, 1, 1e6, 99), 0);
}

}  // namespace
}  // namespace velmora
