/*
 * Checks the chance that a cell is reached, taken as the share of a distribution of cone slopes at
 * or below the cell's angle. The first tests cover single angles, normal and uniform, and the
 * distributions that must be refused. The later ones cover a whole grid with empty cells, and the
 * rule for how low an angle map must start to serve a given distribution.
 */
#include "tools/reach_probability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "grids/markers.h"
#include "platform/progress_sink.h"

namespace velmora {
namespace {

using kind = slope_distribution::kind;

// Reference from the error function, kept apart from the tested code: for mean 32 and deviation 3,
// an angle of 35 lies one deviation above the mean and gives about 0.841.
double normal_cdf(double x) { return 0.5 * (1.0 + std::erf(x / std::sqrt(2.0))); }

TEST(ReachProbability, NormalSlopesGiveTheNormalDistributionFunction) {
    const slope_distribution d{kind::normal, 32.0, 3.0};
    for (const double angle : {20.0, 29.0, 31.5, 32.0, 35.0, 41.0, 90.0}) {
        EXPECT_NEAR(probability_of_reach(angle, d), normal_cdf((angle - 32.0) / 3.0), 1e-12)
            << angle;
    }
    // At the mean the value must be exactly one half, not just within the tolerance above.
    EXPECT_EQ(probability_of_reach(32.0, d), 0.5);
}

TEST(ReachProbability, UniformSlopesGiveTheShareOfTheRangeBelowTheAngle) {
    struct row {
        double angle, expected;
    };
    // The share is (angle - 28) / 8, held between 0 and 1: 30 gives 2 / 8 = 0.25, and 80 stays at
    // 1.
    const slope_distribution d{kind::uniform, 28.0, 36.0};
    for (const row r :
         {row{20, 0}, row{28, 0}, row{30, 0.25}, row{34, 0.75}, row{36, 1}, row{80, 1}}) {
        EXPECT_DOUBLE_EQ(probability_of_reach(r.angle, d), r.expected) << r.angle;
    }
    // A range of one slope: reached from that slope on.
    const slope_distribution one{kind::uniform, 30.0, 30.0};
    // Equal bounds leave no width to divide by, so the result has to jump from 0 to 1 at the slope
    // itself.
    EXPECT_EQ(probability_of_reach(29.9999, one), 0.0);
    EXPECT_EQ(probability_of_reach(30.0, one), 1.0);
}

TEST(ReachProbability, UnsoundDistributionsAreNamed) {
    struct row {
        slope_distribution d;
        const char* words;  // empty: sound
    };
    // The two numbers are mean and deviation for normal, lowest and highest slope for uniform. NAN
    // has a row of its own because it compares false with both bounds, so a test for "below 0 or
    // above 90" would let it pass.
    const row rows[] = {
        {{kind::normal, 33, 2}, ""},
        {{kind::normal, -1, 2}, "between 0 and 90"},
        {{kind::normal, 91, 2}, "between 0 and 90"},
        {{kind::normal, 33, 0}, "above 0"},
        {{kind::normal, 33, -2}, "above 0"},
        {{kind::normal, NAN, 2}, "between 0 and 90"},
        {{kind::uniform, 28, 36}, ""},
        {{kind::uniform, 30, 30}, ""},
        {{kind::uniform, 36, 28}, "not be above"},
        {{kind::uniform, -5, 28}, "between 0 and 90"},
        {{kind::uniform, 28, 95}, "between 0 and 90"},
    };
    for (const row& r : rows) {
        const auto problem = distribution_problem(r.d);
        const std::string what = std::to_string(r.d.first) + " " + std::to_string(r.d.second);
        if (std::string(r.words).empty()) {
            EXPECT_FALSE(problem) << what << ": " << problem.value_or("");
        } else {
            ASSERT_TRUE(problem) << what;
            EXPECT_NE(problem->find(r.words), std::string::npos) << *problem;
        }
    }
}

TEST(ReachProbability, CellsWithoutAnAngleStayEmpty) {
    grid_header header;
    header.nrows = 1;
    header.ncols = 5;
    header.nodata = -9999;
    value_grid angles(1, 5);
    // An angle above 90 counts as no angle, just like NODATA and the empty marker, while 90 itself
    // is still valid and gives 1.
    const float cells[] = {-9999.0f, 32.0f, empty_marker, 90.0f, 120.0f};
    for (int c = 0; c < 5; ++c) angles(0, c) = cells[c];
    value_grid out;
    silent_progress quiet;
    reach_probability(angles, header, {kind::normal, 32.0, 3.0}, out, quiet);
    EXPECT_EQ(out(0, 0), empty_marker);
    EXPECT_EQ(out(0, 1), 0.5f);
    EXPECT_EQ(out(0, 2), empty_marker);
    EXPECT_EQ(out(0, 3), 1.0f);
    EXPECT_EQ(out(0, 4), empty_marker);
    // The call also sets the range in the header. The smallest probability here is 0.5, so a
    // minimum of -1 shows that empty cells count towards it.
    EXPECT_EQ(header.zmin, -1);
    EXPECT_EQ(header.zmax, 1);
}

TEST(ReachProbability, TheAngleMapsFloorMustLeaveNoWeightOfTheDistributionBelowIt) {
    struct row {
        const char* what;
        double floor;
        slope_distribution d;
        const char* refusal;  // nullptr: taken
    };
    // In the first row, 20 lies 0.4 deviations below the mean of 22, which leaves 34.5 % under the
    // floor; the map should start at 22 - 4 * 5 = 2. Only this row spells out the whole message,
    // the others a telling part of it.
    const row rows[] = {
        {"a third below the floor",
         20,
         {kind::normal, 22, 5},
         "ang.asc: the angle map starts at a cone slope of 20\u00b0, but 34.5 % of the "
         "distribution lies below it; make the angle map from 2\u00b0 (velmora-cli angles "
         "--min-angle 2)"},
        {"far above the floor", 20, {kind::normal, 40, 3}, nullptr},
        // 0.1 % lies 3.09 deviations below the mean: 20 lies 3.0 and 3.2 below.
        {"just more than 0.1 %", 20, {kind::normal, 29, 3}, "0.1 %"},
        {"just less than 0.1 %", 20, {kind::normal, 29.6, 3}, nullptr},
        // A floor as low as the rule gives is taken, whatever lies below it.
        {"the floor needed itself", 1, {kind::normal, 3, 2}, nullptr},
        {"a tenth above the floor needed", 1.1, {kind::normal, 3, 2}, "from 1\u00b0"},
        {"uniform from the floor", 30, {kind::uniform, 30, 36}, nullptr},
        {"uniform below the floor", 30, {kind::uniform, 28, 38}, "20.0 % of the distribution"},
        {"uniform, the needed floor rounded down",
         30,
         {kind::uniform, 28.47, 38},
         "from 28.4\u00b0"},
    };
    for (const row& k : rows) {
        SCOPED_TRACE(k.what);
        const std::string problem = angle_floor_problem(k.floor, k.d, "ang.asc");
        if (k.refusal == nullptr)
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(k.refusal), std::string::npos) << problem;
    }
    // A normal distribution needs a floor four deviations below its mean: 33 - 4 * 2 = 25. The
    // result does not go below 1, so 5 - 4 * 2 = -3 and the uniform 0.5 both give 1.
    EXPECT_EQ(angle_floor_needed({kind::normal, 33, 2}), 25);
    EXPECT_EQ(angle_floor_needed({kind::normal, 5, 2}), 1);
    EXPECT_EQ(angle_floor_needed({kind::uniform, 0.5, 10}), 1);
}

}  // namespace
}  // namespace velmora
