#include "engine/line_of_sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "cone_fixture.h"
#include "engine/clear_sight_reference.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/fast/sight_path_rows.h"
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

// The fast walk's rows of the path, carried from row to row, against the
// path's inequality, in every direction and at every slope.
TEST(LineOfSight, ThePathRowsAreThePathsCells) {
    for (int v = -12; v <= 12; ++v) {
        for (int u = -12; u <= 12; ++u) {
            std::set<std::pair<int, int>> cells;
            int expected_b = 0;
            for (sight_path_rows rows(u, v); !rows.done(); rows.next()) {
                EXPECT_EQ(rows.b(), expected_b) << u << "," << v;
                expected_b += v < 0 ? -1 : 1;
                for (int a = rows.first(); a <= rows.last(); ++a) cells.insert({a, rows.b()});
            }
            EXPECT_EQ(cells, path_of(u, v)) << u << "," << v;
        }
    }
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

// Ground that touches the sight line everywhere: every cell holds the
// highest float not above its own line height for one pair, at the bound
// of the rule and within the walk's margin of its cheaper height. Raising any one path cell
// by the smallest step must block that pair, raising a cell beside the path
// must not, and every other target of the source must still be decided as
// the straightforward check decides it. Nodata cells stand far above the
// line and never block.
struct touching_case {
    int rows, cols;
    double dx, dy;
    int r, c, m, q;  // source and target
    float zs, zt;
    double tolerance;
};

TEST(LineOfSight, TheWalkFindsAnyPathCellOneStepAboveTheLine) {
    constexpr touching_case cases[] = {
        {40, 70, 2.0, 2.0, 3, 2, 37, 66, 900.0f, 100.0f, 0.0},    // long diagonal downhill
        {40, 70, 2.0, 2.0, 37, 66, 3, 2, 100.0f, 900.0f, 0.0},    // the same uphill
        {33, 65, 5.0, 3.0, 16, 64, 17, 0, 500.0f, 120.5f, 2.25},  // shallow, westwards
        {65, 33, 3.0, 5.0, 64, 16, 0, 17, 500.0f, 520.0f, 0.0},   // steep, northwards
        {50, 50, 1.0, 1.0, 5, 5, 45, 45, 400.0f, 0.0f, 0.0},      // through the corners
        {50, 50, 1.0, 1.0, 45, 5, 5, 45, 0.0f, 400.0f, 0.0},      // through the corners, NE
        {9, 64, 4.0, 4.0, 4, 0, 4, 63, 300.0f, 300.0f, 0.0},      // level, along a row
        {64, 9, 4.0, 4.0, 63, 4, 0, 4, 300.0f, 100.0f, 1.0},      // along a column
        {17, 80, 1.5, 7.0, 2, 3, 15, 78, 250.0f, 30.0f, 0.0},     // knight-like slope
        {128, 128, 10.0, 10.0, 1, 126, 126, 1, 2000.0f, 10.0f, 0.0},
    };
    const double nodata = 8000.0;
    for (const touching_case& k : cases) {
        grid_header h = testing::square_header(k.rows, k.cols, k.dx);
        h.dy = k.dy;
        h.nodata = nodata;
        value_grid dem(k.rows, k.cols, 0.0f);
        dem(k.r, k.c) = k.zs;
        dem(k.m, k.q) = k.zt;
        const sight_line line =
            make_sight_line(k.q - k.c, k.m - k.r, k.dx, k.dy, k.zs, k.zt, k.tolerance);
        for (int r = 0; r < k.rows; ++r) {
            for (int c = 0; c < k.cols; ++c) {
                if ((r == k.r && c == k.c) || (r == k.m && c == k.q)) continue;
                const double height = sight_height(line, c - k.c, r - k.r, k.dx, k.dy);
                float z = static_cast<float>(height);
                if (static_cast<double>(z) > height)
                    z = std::nextafter(z, -std::numeric_limits<float>::infinity());
                dem(r, c) = (r * 7 + c * 3) % 23 == 0 ? static_cast<float>(nodata) : z;
            }
        }
        // Every target of the source, or only the pair itself.
        const auto decided_as_reference = [&](const std::string& what, bool every_target) {
            sight_walk walk(dem, h, k.tolerance, k.r, k.c);
            for (int m = 0; m < k.rows && every_target; ++m) {
                for (int q = 0; q < k.cols; ++q) {
                    EXPECT_EQ(walk.clear_to(m, q),
                              clear_sight_reference(dem, h, k.tolerance, k.r, k.c, m, q))
                        << what << ", target " << m << "," << q;
                }
            }
            const bool clear = clear_sight_reference(dem, h, k.tolerance, k.r, k.c, k.m, k.q);
            EXPECT_EQ(walk.clear_to(k.m, k.q), clear) << what;
            // A walk with no blocker remembered, on the pair itself.
            sight_walk fresh(dem, h, k.tolerance, k.r, k.c);
            EXPECT_EQ(fresh.clear_to(k.m, k.q), clear) << what;
            return clear;
        };
        const std::string name = "source " + std::to_string(k.r) + "," + std::to_string(k.c);
        EXPECT_TRUE(decided_as_reference(name + ", touching", true));
        const int u = k.q - k.c;
        const int v = k.m - k.r;
        int raised = 0;
        for (int b = std::min(0, v) - 1; b <= std::max(0, v) + 1; ++b) {
            for (int a = std::min(0, u) - 1; a <= std::max(0, u) + 1; ++a) {
                const int r = k.r + b;
                const int c = k.c + a;
                if (r < 0 || r >= k.rows || c < 0 || c >= k.cols) continue;
                if ((a == 0 && b == 0) || (a == u && b == v)) continue;
                const bool on_path = on_sight_path(a, b, u, v);
                // The path cells and the cells next to them.
                if (!on_path && !on_sight_path(a - 1, b, u, v) && !on_sight_path(a + 1, b, u, v) &&
                    !on_sight_path(a, b - 1, u, v) && !on_sight_path(a, b + 1, u, v))
                    continue;
                const float kept = dem(r, c);
                if (kept == static_cast<float>(nodata)) continue;
                dem(r, c) = std::nextafter(kept, std::numeric_limits<float>::infinity());
                const std::string what =
                    name + ", raised " + std::to_string(r) + "," + std::to_string(c);
                EXPECT_EQ(decided_as_reference(what, ++raised % 29 == 0), !on_path) << what;
                dem(r, c) = kept;
                if (HasFailure()) return;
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
