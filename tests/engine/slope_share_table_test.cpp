#include "engine/slope_share_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/cone_arithmetic.h"

namespace velmora {
namespace {

// The share at a squared tangent.
double exact(double steepness, const slope_distribution& d) {
    return probability_of_reach(std::atan(std::sqrt(steepness)) / radians_per_degree(), d);
}

struct table_case {
    double mean;
    double sd;
    double lowest;
};

// Steep and gentle means, narrow and wide spreads, a floor clipped at 1°, a
// table cut at 80° and one cut by its number of nodes.
const table_case cases[] = {
    {33, 2, 25}, {10, 0.5, 8}, {45, 10, 5}, {70, 8, 38}, {3, 1, 1}, {50, 0.01, 49.96}, {40, 25, 1},
};

TEST(SlopeShareTable, FollowsTheNormalShareWithin1e12) {
    for (const table_case& t : cases) {
        const slope_distribution d{slope_distribution::kind::normal, t.mean, t.sd};
        const slope_share_table table(d, t.lowest);
        ASSERT_LT(table.first_steepness(), table.last_steepness()) << t.mean << " " << t.sd;
        const double from = table.first_steepness();
        const double to = table.last_steepness();
        const int samples = 200003;
        for (int i = 0; i <= samples; ++i) {
            const double v = from + (to - from) * (i / static_cast<double>(samples));
            ASSERT_NEAR(table.share(v), exact(v, d), 1e-12)
                << "mean " << t.mean << " sd " << t.sd << " steepness " << v;
        }
    }
}

// Where the exact share itself is sound to the last bits (spreads of half a
// degree and more), the quintics hold it far closer than the bound above:
// too few pieces a binade, or too wide a piece, shows here first.
TEST(SlopeShareTable, FollowsTheNormalShareWithin1e14OverSpreadsOfHalfADegreeAndMore) {
    for (const table_case& t : cases) {
        if (t.sd < 0.5) continue;
        const slope_distribution d{slope_distribution::kind::normal, t.mean, t.sd};
        const slope_share_table table(d, t.lowest);
        const double from = table.first_steepness();
        const double to = table.last_steepness();
        const int samples = 400009;
        double worst = 0;
        for (int i = 0; i < samples; ++i) {
            const double v = from + (to - from) * (i / static_cast<double>(samples));
            worst = std::max(worst, std::fabs(table.share(v) - exact(v, d)));
        }
        EXPECT_LT(worst, 1e-14) << "mean " << t.mean << " sd " << t.sd;
    }
}

TEST(SlopeShareTable, TakesTheExactShareOutsideTheTable) {
    for (const table_case& t : cases) {
        const slope_distribution d{slope_distribution::kind::normal, t.mean, t.sd};
        const slope_share_table table(d, t.lowest);
        const double below = std::nextafter(table.first_steepness(), 0.0);
        const double end = table.last_steepness();
        for (const double v : {below, below * 0.5, end, end * 1.5, 0.0})
            EXPECT_EQ(table.share(v), exact(v, d)) << t.mean << " " << t.sd << " " << v;
        EXPECT_EQ(table.share(table.first_steepness()), exact(table.first_steepness(), d));
    }
}

TEST(SlopeShareTable, UniformDistributionHasNoTable) {
    const slope_distribution d{slope_distribution::kind::uniform, 20, 40};
    const slope_share_table table(d, 20);
    for (const double v : {0.09, 0.25, 0.49, 0.81}) EXPECT_EQ(table.share(v), exact(v, d));
}

}  // namespace
}  // namespace velmora
