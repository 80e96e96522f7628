#include "engine/line_of_sight.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "cone_fixture.h"
#include "engine/clear_sight_reference.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/fast/sight_walk.h"

namespace velmora {
namespace {

using testing::cone_case;

// The path of the sight line from (0, 0) to (u, v), in (column, row) offsets.
std::set<std::pair<int, int>> path_of(int u, int v) {
    std::set<std::pair<int, int>> cells;
    for (int b = -12; b <= 12; ++b)
        for (int a = -12; a <= 12; ++a)
            if (on_sight_path(a, b, u, v)) cells.insert({a, b});
    return cells;
}

TEST(LineOfSight, ThePathIsEveryCellTheSegmentTouches) {
    using cells = std::set<std::pair<int, int>>;
    // Along a row: that row only.
    EXPECT_EQ(path_of(-3, 0), (cells{{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}));
    // A knight's move crosses one cell edge in each of the two columns.
    EXPECT_EQ(path_of(1, 2), (cells{{0, 0}, {0, 1}, {1, 1}, {1, 2}}));
    // Through a corner all four cells around it count: the diagonal takes
    // the side cells of each corner it passes.
    EXPECT_EQ(path_of(2, 2), (cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(path_of(-1, 1), (cells{{0, 0}, {-1, 0}, {0, 1}, {-1, 1}}));
    // A shallow line: the cells of both rows where it crosses between them.
    EXPECT_EQ(path_of(4, 1), (cells{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(path_of(0, 0), (cells{{0, 0}}));
}

TEST(LineOfSight, TheLineHeightIsTakenAtTheNearestPointAndCapturesTheTolerance) {
    // Source at 100, target 10 cells east at 50: halfway the line is at 75.
    const sight_line line = make_sight_line(10, 0, 2.0, 2.0, 100.0f, 50.0f, 0.0);
    EXPECT_EQ(sight_height(line, 5, 0, 2.0, 2.0), 75.0);
    // A cell beside the line takes the height of its foot on the line.
    EXPECT_EQ(sight_height(line, 5, 1, 2.0, 2.0), 75.0);
    // Beyond the ends the nearest point is the end.
    EXPECT_EQ(sight_height(line, -1, 0, 2.0, 2.0), 100.0);
    EXPECT_EQ(sight_height(line, 11, 1, 2.0, 2.0), 50.0);
    const sight_line tolerant = make_sight_line(10, 0, 2.0, 2.0, 100.0f, 50.0f, 3.5);
    EXPECT_EQ(sight_height(tolerant, 5, 0, 2.0, 2.0), 78.5);
    // Ground equal to the line does not block, above it does, nodata never.
    EXPECT_FALSE(blocks_sight(75.0f, -9999, 75.0));
    EXPECT_TRUE(blocks_sight(75.01f, -9999, 75.0));
    EXPECT_FALSE(blocks_sight(-9999.0f, -9999, -20000.0));
}

// The walk of the fast engine, with its remembered blocker, against the
// straightforward check on random ground, cell shapes and tolerances.
TEST(LineOfSight, TheWalkAnswersAsTheStraightforwardCheckForEveryPair) {
    std::mt19937 random(1717);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 40; ++n) {
        const int rows = 1 + static_cast<int>(random() % 30);
        const int cols = 1 + static_cast<int>(random() % 30);
        const double dx = 0.5 + 10 * unit(random);
        const double dy = n % 3 == 0 ? dx : 0.5 + 10 * unit(random);
        grid_header h = testing::square_header(rows, cols, dx);
        h.dy = dy;
        value_grid dem(rows, cols, 0.0f);
        const double roughness = n % 4 == 0 ? 0.0 : 40 * unit(random);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                dem(r, c) = static_cast<float>(
                    n % 5 == 1 ? std::floor(4 * unit(random)) * 10  // ties with the line
                               : 300 - 3.0 * c - 2.0 * r + roughness * unit(random));
        if (n % 6 == 5) dem(rows / 2, cols / 2) = -9999.0f;
        const double tolerance = n % 2 == 0 ? 0.0 : 20 * unit(random);
        for (int s = 0; s < 5; ++s) {
            const int r = static_cast<int>(random() % rows);
            const int c = static_cast<int>(random() % cols);
            sight_walk walk(dem, h, tolerance, r, c);
            for (int m = 0; m < rows; ++m) {
                for (int q = 0; q < cols; ++q) {
                    ASSERT_EQ(walk.clear_to(m, q),
                              clear_sight_reference(dem, h, tolerance, r, c, m, q))
                        << "case " << n << ", source " << r << "," << c << ", target " << m << ","
                        << q;
                }
            }
        }
    }
}

// A source, a ridge and a valley behind it, three rows of the same profile
// at 10 m cells: the ground falls 8 m per cell from 100 m, the ridge at
// column 4 stands 12 m above the straight slope. The cone of 30° from the
// source in the middle row reaches the valley cell (1, 8) at 36 m.
cone_case ridge_case(int method, int value_method) {
    cone_case k(3, 12, 0.0f, 10.0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 12; ++c) k.dem(r, c) = static_cast<float>(100 - 8 * c);
    for (int r = 0; r < 3; ++r) k.dem(r, 4) = 80.0f;
    k.header.zmin = 12;
    k.header.zmax = 100;
    k.add_source(1, 0);
    k.parameters.method = method;
    k.parameters.value_method = value_method;
    return k;
}

struct ridge_mode {
    int method;
    int value_method;
    const char* name;
};

TEST(LineOfSight, TheRidgeHidesTheValleyInEveryOutputTypeAndEngine) {
    constexpr ridge_mode modes[] = {{0, 0, "reach"},       {1, 0, "count"},
                                    {2, 0, "max energy"},  {3, 0, "max velocity"},
                                    {2, 1, "mean energy"}, {3, 1, "mean velocity"},
                                    {4, 0, "envelope"},    {5, 0, "reach angle"}};
    for (const ridge_mode mode : modes) {
        for (const int engine : {-1, 1, 3}) {  // -1 the reference, else the fast one's threads
            const auto valley = [&](bool sight, double tolerance) {
                cone_case k = ridge_case(mode.method, mode.value_method);
                k.parameters.line_of_sight = sight;
                k.parameters.sight_tolerance = tolerance;
                coded_grid result;
                if (engine < 0) {
                    result = k.run();
                } else {
                    silent_progress quiet;
                    grid_header h = k.header;
                    compute_cones_fast(k.dem, h, k.sources, result, k.parameters, quiet, engine);
                }
                return result.ready ? static_cast<double>(result.codes(1, 8))
                                    : static_cast<double>(result.values(1, 8));
            };
            const std::string what = std::string(mode.name) + ", engine " + std::to_string(engine);
            const double without = valley(false, 0);
            // Unreached: -1, or the ground in the envelope.
            const double hidden = mode.method == 4 ? 36.0 : -1.0;
            EXPECT_NE(without, hidden) << what;
            EXPECT_EQ(valley(true, 0), hidden) << what;
            EXPECT_EQ(valley(true, 10), hidden) << what;  // still 2 m of ridge above the line
            EXPECT_EQ(valley(true, 12.5), without) << what;
        }
    }
}

}  // namespace
}  // namespace velmora
