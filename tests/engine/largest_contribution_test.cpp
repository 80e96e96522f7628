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

// The pair at the segment's nearest cell and on its lowest ground, beside
// deep holes: the envelope's float roundings (the drop, then the drop plus
// the ground) put the contribution above the cone's surface by up to a few
// millimetres, far more than a float's step there, so a segment whose cells
// all hold the surface would be passed over by a bound without its margin
// although the pair raises them.
TEST(LargestContribution, BoundsThePairAtTheNearestCellOverADeepHole) {
    const struct {
        double cone_angle;
        float z, hole;   // the source's and the target's ground [m]
        int cols, rows;  // the target's offset in cells of 5 m
    } cases[] = {
        {10, 0.0f, -1000.0f, 1, 0},     {10, 0.0f, -10000.0f, 2, 0},
        {10, 0.0f, -100000.0f, 1, 2},   {10, 0.0f, -1000000.0f, 1, 0},
        {10, 250.0f, -1000.0f, 1, 1},   {10, 250.0f, -10000.0f, 2, 0},
        {10, 250.0f, -100000.0f, 1, 2}, {10, 250.0f, -1000000.0f, 1, 0},
        {10, 1500.0f, -10000.0f, 2, 0}, {10, 1500.0f, -1000000.0f, 1, 0},
        {10, 3000.0f, -10000.0f, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.z << " over " << c.hole);
        cone_pair p;
        p.k = cone_cotangent(c.cone_angle);
        p.zs = c.z + source_lift;
        p.delta_x = cell_offset(c.cols, 0, 5.0);
        p.delta_y = cell_offset(c.rows, 0, 5.0);
        p.zt = c.hole;
        ASSERT_LT(reach_margin(p), 0.0);
        const double nearest = squared_distance(p);
        const float e = cone_surface(drop_below_cone(p), p.zt);
        // A cell may hold a value at or above the surface that the pair exceeds.
        const double surface = p.zs - std::sqrt(nearest) / p.k;
        ASSERT_GE(static_cast<double>(std::nextafter(e, -1e30f)), surface);
        EXPECT_LE(e, largest_contribution_bound(cone_mode::envelope, p.zs, p.k, nearest, c.hole));
        const float v = block_velocity(drop_below_cone(p));
        EXPECT_LE(v,
                  largest_contribution_bound(cone_mode::max_velocity, p.zs, p.k, nearest, c.hole));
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
