#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "cone_fixture.h"
#include "engine/compute_cones.h"
#include "engine/find_source_border.h"
#include "grids/markers.h"

// The reach-angle map: hand-computed angles, and the map thresholded at a
// slope against a reach run at that slope.

namespace velmora::testing {
namespace {

constexpr std::int32_t angle_method = 5;
constexpr double degrees = 180.0 / M_PI;

// One source 10 m above a flat plain at 0, cells of 1 m, lowest slope 20°.
struct plain_case : cone_case {
    plain_case() : cone_case(41, 41) {
        dem(20, 20) = 10.0f;
        add_source(20, 20);
        parameters.method = angle_method;
        parameters.cone_angle = 20;
    }
};

TEST(ReachAngle, OverAFlatPlainIsTheAngleOfTheLineFromTheApex) {
    plain_case k;
    const coded_grid map = k.run();
    ASSERT_FALSE(map.ready);
    const double apex = 10.0 + 0.0001;  // the cone's apex lies 0.1 mm above the source
    struct cell {
        int dr, dc;
    };
    for (const cell t : {cell{0, 1}, cell{3, 4}, cell{-7, 0}, cell{10, -10}, cell{0, -20}}) {
        const double d = std::hypot(t.dr, t.dc);
        EXPECT_NEAR(map.values(20 + t.dr, 20 + t.dc), std::atan(apex / d) * degrees, 1e-5)
            << t.dr << ", " << t.dc;
    }
    EXPECT_EQ(map.values(20, 20), 90.0f);  // the source's own cell
    // atan(10.0001 / d) falls below 20° beyond d = 27.475 m.
    EXPECT_GT(map.values(20 + 19, 20 + 19), 20.0f);         // d = 26.87
    EXPECT_EQ(map.values(20 + 20, 20 + 20), empty_marker);  // d = 28.28
    EXPECT_EQ(k.out_header.zmin, -1);
    EXPECT_EQ(k.out_header.zmax, 90.0f);
}

// A pit far below the floor, 5 cells east of the source: the cone would take
// it up to atan(60.0001 / 5), but a run's search window, ⌊10.1·cot β⌋ + 1
// cells wide, leaves it out from atan(10.1 / 4) on.
TEST(ReachAngle, FollowsTheSearchWindowOverGroundBelowTheFloor) {
    plain_case k;
    k.dem(20, 25) = -50.0f;
    const coded_grid map = k.run();
    const double window_limit = std::atan(10.1 / 4) * degrees;
    EXPECT_NEAR(map.values(20, 25), window_limit, 1e-5);
    for (const double beta : {window_limit - 0.01, window_limit + 0.01}) {
        cone_case reach = k;
        reach.parameters.method = 0;
        reach.parameters.cone_angle = beta;
        EXPECT_EQ(reach.run().codes(20, 25), beta < window_limit ? 1 : -1) << beta;
    }
}

// Random relief with cliffs, pits below the floor, empty cells and sources
// of every direction.
cone_case random_case(std::mt19937& random, int index) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int rows = 20 + static_cast<int>(40 * unit(random));
    const int cols = 20 + static_cast<int>(40 * unit(random));
    cone_case k(rows, cols, 0.0f, index % 2 == 0 ? 10.0 : 2.5);
    const double phase = 10 * unit(random);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            double z = 300 - 4.0 * r + 60 * std::sin(0.21 * c + phase) * std::cos(0.17 * r);
            if (unit(random) < 0.1) z += 40 * unit(random);  // blocks and cliffs
            if (unit(random) < 0.02) z = -30;                // pits below the floor
            if (unit(random) < 0.02) z = k.header.nodata;
            k.dem(r, c) = static_cast<float>(z);
            if (unit(random) < 0.08) k.add_source(r, c, static_cast<int>(360 * unit(random)));
        }
    }
    k.parameters.angle_option = index % 3;
    k.parameters.direction_angle = 180;
    k.parameters.range_direction = 50;
    if (index % 4 == 1) {
        code_grid map;
        silent_progress quiet;
        find_source_border(k.sources.codes, map, k.header, 0, 1, -1, true, quiet);
    }
    return k;
}

TEST(ReachAngle, ThresholdedAtASlopeIsTheReachRunAtThatSlope) {
    std::mt19937 random(15);
    for (int index = 0; index < 8; ++index) {
        cone_case k = random_case(random, index);
        k.parameters.method = angle_method;
        k.parameters.cone_angle = index % 2 == 0 ? 20 : 27.5;
        const coded_grid map = k.run();
        for (const double beta : {k.parameters.cone_angle, 29.0, 31.0, 36.5, 45.0, 70.0}) {
            cone_case reach = k;
            reach.parameters.method = 0;
            reach.parameters.cone_angle = beta;
            const coded_grid run = reach.run();
            int mismatches = 0;
            for (int r = 0; r < k.header.nrows; ++r) {
                for (int c = 0; c < k.header.ncols; ++c) {
                    const float angle = map.values(r, c);
                    const bool reached = run.codes(r, c) == 1;
                    if (reached == (angle > beta)) continue;
                    if (angle != empty_marker && std::fabs(angle - beta) <= 1e-4) continue;
                    if (++mismatches < 4)
                        ADD_FAILURE()
                            << "case " << index << ", slope " << beta << ", cell " << r << ", " << c
                            << ": angle " << angle << ", reached " << reached;
                }
            }
            EXPECT_EQ(mismatches, 0) << "case " << index << ", slope " << beta;
        }
    }
}

}  // namespace
}  // namespace velmora::testing
