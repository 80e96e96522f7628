#include "engine/line_of_sight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cone_fixture.h"
#include "engine/clear_sight_reference.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/fast/sight_sweep.h"
#include "engine/fast/sight_walk.h"

namespace velmora {
namespace {

using testing::cone_case;

// Both ways of deciding a pair, which must agree: the straightforward check
// and the fast engine's walk with no blocker remembered.
bool clear_both_ways(const value_grid& dem, const grid_header& h, double tolerance, int r, int c,
                     int m, int q) {
    const bool clear = clear_sight_reference(dem, h, tolerance, r, c, m, q);
    sight_walk walk(dem, h, tolerance, r, c);
    EXPECT_EQ(walk.clear_to(m, q), clear)
        << "source " << r << "," << c << ", target " << m << "," << q;
    return clear;
}

// One cell raised on level ground 0 m, 6 x 6 cells: which lines its ground
// reaches, with the weight of the interpolation between the centres either
// side of each crossing.
struct raised_case {
    const char* what;
    int r, c, m, q;  // source and target
    float zt;        // the target's ground; the source stands at 0
    int raised_r, raised_c;
    float raised;
    double tolerance;
    bool clear;
};

TEST(LineOfSight, TheGroundIsInterpolatedWhereTheLineCrossesBetweenCellCentres) {
    constexpr raised_case cases[] = {
        {"along a row, the centre between", 0, 0, 0, 4, 0.0f, 0, 2, 0.001f, 0, false},
        {"along a row, equal ground", 0, 0, 0, 4, 0.0f, 0, 2, 0.0f, 0, true},
        {"along a row, a cell beside it", 0, 0, 0, 4, 0.0f, 1, 2, 50.0f, 0, true},
        // u = 4, v = 1: at column 2 the line is half way between rows 0 and
        // 1, so 1 m of ground in row 1 counts 0.5 m against 0.25 m of line.
        {"shallow, half way", 0, 0, 1, 4, 0.5f, 1, 2, 1.0f, 0, false},
        {"shallow, half way, tolerance to the metre", 0, 0, 1, 4, 0.5f, 1, 2, 1.0f, 0.25, true},
        {"shallow, half way, tolerance just short", 0, 0, 1, 4, 0.5f, 1, 2, 1.0f, 0.2499, false},
        // At column 1 the line is a quarter of the way to row 1: 1 m there
        // counts 0.25 m, just the line's 0.125 m plus 0.125 m.
        {"shallow, a quarter of the way", 0, 0, 1, 4, 0.5f, 1, 1, 1.0f, 0.125, true},
        {"shallow, a quarter, the nearer row", 0, 0, 1, 4, 0.5f, 0, 1, 1.0f, 0.125, false},
        // u = 4, v = 2: at column 2 the line passes the centre of row 1;
        // the rows either side carry no weight.
        {"through a centre, the cell", 0, 0, 2, 4, 0.0f, 1, 2, 0.001f, 0, false},
        {"through a centre, the row below", 0, 0, 2, 4, 0.0f, 0, 2, 9.0f, 0, true},
        {"through a centre, the row above", 0, 0, 2, 4, 0.0f, 2, 2, 9.0f, 0, true},
        // Steeper than the diagonal: along the rows, across the columns.
        {"steep, half way", 0, 0, 4, 1, 0.0f, 2, 1, 0.001f, 0, false},
        {"steep, a column beside it", 0, 0, 4, 1, 0.0f, 2, 2, 9.0f, 0, true},
        // Westwards and southwards: from (4, 4) to (3, 0) the line is at row
        // 3.75 over column 3, so row 4 takes three quarters of its weight.
        {"back, the nearer row", 4, 4, 3, 0, 0.0f, 4, 3, 0.001f, 0, false},
        {"back, the farther row", 4, 4, 3, 0, 0.0f, 3, 3, 0.001f, 0, false},
        {"back, two rows off", 4, 4, 3, 0, 0.0f, 2, 3, 9.0f, 0, true},
        // The diagonal passes the centres only; its corners are no crossing.
        {"diagonal, a centre", 0, 0, 3, 3, 0.0f, 2, 2, 0.001f, 0, false},
        {"diagonal, beside the corners", 0, 0, 3, 3, 0.0f, 1, 2, 9.0f, 0, true},
        {"neighbours see each other", 0, 0, 1, 1, 0.0f, 0, 1, 90.0f, 0, true},
        // Nodata holds no ground: a crossing next to it never blocks.
        {"next to nodata", 0, 0, 1, 4, 0.0f, 1, 2, -9999.0f, 0, true},
    };
    for (const raised_case& k : cases) {
        grid_header h = testing::square_header(6, 6, 5.0);
        value_grid dem(6, 6, 0.0f);
        dem(k.m, k.q) = k.zt;
        dem(k.raised_r, k.raised_c) = k.raised;
        EXPECT_EQ(clear_both_ways(dem, h, k.tolerance, k.r, k.c, k.m, k.q), k.clear) << k.what;
        // Next to nodata even ground far above stays clear.
        if (k.raised == -9999.0f) {
            dem(0, 2) = 500.0f;
            EXPECT_TRUE(clear_both_ways(dem, h, 0, k.r, k.c, k.m, k.q)) << k.what;
        }
    }
}

// An even slope hides nothing at no tolerance: on planes whose cells hold
// their exact values every cell sees every other, whatever the cell shape.
TEST(LineOfSight, APlaneNeverStandsAboveItsOwnSightLines) {
    struct plane {
        double along, across;  // metres per column, per row
        double dx, dy;
    };
    constexpr plane planes[] = {{-3, -2, 5, 5},
                                {0.75, -1.25, 2, 7},
                                {-40.5, 12.25, 10, 10},
                                {0, 0, 1, 1},
                                {0x1p-10, 0, 1, 1}};
    for (const plane& p : planes) {
        constexpr int rows = 17, cols = 23;
        grid_header h = testing::square_header(rows, cols, p.dx);
        h.dy = p.dy;
        value_grid dem(rows, cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                dem(r, c) = static_cast<float>(1800 + p.along * c + p.across * r);
        for (const auto& [r, c] : {std::pair{0, 0}, {8, 11}, {16, 3}, {5, 22}}) {
            sight_walk walk(dem, h, 0.0, r, c);
            for (int m = 0; m < rows; ++m)
                for (int q = 0; q < cols; ++q) {
                    ASSERT_TRUE(clear_sight_reference(dem, h, 0.0, r, c, m, q))
                        << p.along << "," << p.across << ": " << r << "," << c << " to " << m << ","
                        << q;
                    ASSERT_TRUE(walk.clear_to(m, q));
                }
        }
    }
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

// The sweep's answers for the targets of a window against the straightforward
// check: every target it decides is decided as the rule decides it, on random
// ground (rough, in steps that tie with lines, with holes of nodata), cell
// shapes, tolerances and windows around or beside the source, with targets
// left out; on rough ground it leaves few targets to the rule.
TEST(LineOfSight, TheSweepDecidesAsTheStraightforwardCheck) {
    std::mt19937 random(3301);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    long decided = 0, asked = 0;
    for (int n = 0; n < 60; ++n) {
        // Now and then far enough for the bins to be halved as the steps go out.
        const int largest = n % 10 == 9 ? 160 : 45;
        const int rows = 1 + static_cast<int>(random() % largest);
        const int cols = 1 + static_cast<int>(random() % largest);
        const double dx = 0.5 + 10 * unit(random);
        grid_header h = testing::square_header(rows, cols, dx);
        h.dy = n % 3 == 0 ? dx : 0.5 + 10 * unit(random);
        value_grid dem(rows, cols, 0.0f);
        const int kind = n % 5;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                dem(r, c) = static_cast<float>(
                    kind == 1   ? std::floor(4 * unit(random)) * 10  // ties with the lines
                    : kind == 2 ? 300 - 3.0 * c - 2.0 * r            // a plane
                                : 900 + 20 * std::sin(c / 3.0) * std::cos(r / 4.0) - 4.0 * r +
                                      30 * unit(random));
        if (kind == 3)
            for (int i = 0; i < 3; ++i)
                dem(static_cast<int>(random() % rows), static_cast<int>(random() % cols)) =
                    -9999.0f;
        const double tolerance = n % 2 == 0 ? 0.0 : 5 * unit(random);
        for (int s = 0; s < 4; ++s) {
            const int r = static_cast<int>(random() % rows);
            const int c = static_cast<int>(random() % cols);
            const auto span = [&](int cells) {
                const int a = static_cast<int>(random() % cells);
                const int b = static_cast<int>(random() % cells);
                return cell_span{std::min(a, b), std::max(a, b)};
            };
            const search_window window = s == 0 ? search_window{{0, rows - 1}, {0, cols - 1}}
                                                : search_window{span(rows), span(cols)};
            // The window's cells, some left out.
            std::vector<sight_sweep::target> targets;
            std::vector<std::uint8_t> given(static_cast<std::size_t>(rows * cols), 0);
            for (int m = window.rows.first; m <= window.rows.last; ++m)
                for (int q = window.cols.first; q <= window.cols.last; ++q)
                    if (s == 0 || random() % 5 != 0) {
                        targets.push_back({m, q});
                        given[static_cast<std::size_t>(m * cols + q)] = 1;
                    }
            std::shuffle(targets.begin(), targets.end(), random);
            sight_sweep sweep(dem, h, tolerance, r, c);
            sweep.sweep(targets);
            for (int m = 0; m < rows; ++m) {
                for (int q = 0; q < cols; ++q) {
                    const sight_answer a = sweep.answer(m, q);
                    if (!given[static_cast<std::size_t>(m * cols + q)]) {
                        ASSERT_EQ(a, sight_answer::undecided) << m << "," << q;
                        continue;
                    }
                    const bool clear = clear_sight_reference(dem, h, tolerance, r, c, m, q);
                    if (kind == 2) {
                        EXPECT_NE(a, sight_answer::blocked);
                    }
                    if (kind == 0 || kind == 4) {
                        ++asked;
                        decided += a != sight_answer::undecided;
                    }
                    if (a == sight_answer::undecided) continue;
                    ASSERT_EQ(a == sight_answer::clear, clear)
                        << "case " << n << ", source " << r << "," << c << ", target " << m << ","
                        << q;
                }
            }
        }
    }
    EXPECT_GT(decided, asked * 9 / 10);
}

// A single peak between the ends of a bin still bounds the horizon: level
// ground at 0 m, the source at 0 m, one cell of 30 m three steps east and
// one north, whose centre lies inside a bin, not at its ends. The line to
// the target six east and two north passes that centre, at half the
// target's height: below 60 m the peak hides it.
TEST(LineOfSight, TheSweepHoldsAPeakInsideABin) {
    for (const float zt : {59.9f, 60.0f, 75.0f}) {
        grid_header h = testing::square_header(5, 9, 10.0);
        value_grid dem(5, 9, 0.0f);
        dem(1, 3) = 30.0f;
        dem(2, 6) = zt;
        sight_sweep sweep(dem, h, 0.0, 0, 0);
        sweep.sweep({{2, 6}, {2, 8}, {1, 8}});
        const bool clear = clear_sight_reference(dem, h, 0.0, 0, 0, 2, 6);
        EXPECT_EQ(clear, zt >= 60.0f);
        if (!clear) {
            EXPECT_NE(sweep.answer(2, 6), sight_answer::clear) << zt;
        }
        if (zt == 75.0f) {
            EXPECT_EQ(sweep.answer(2, 6), sight_answer::clear);
        }
        // Not given: left to the rule.
        EXPECT_EQ(sweep.answer(3, 6), sight_answer::undecided);
        // Three targets are walked sooner than swept.
        sight_sweep cheaper(dem, h, 0.0, 0, 0);
        cheaper.sweep({{2, 6}, {2, 8}, {1, 8}}, true);
        EXPECT_EQ(cheaper.answer(2, 6), sight_answer::undecided);
    }
}

// A NODATA cell holds no ground for the sweep either, whatever its value:
// level ground at -100 m with one empty cell of NODATA 5000, which the line
// to (2, 6) passes at its centre and the line to (1, 6) half way beside
// it. Nothing hides anything on level ground; were the empty cell's value
// taken for ground, or ground made up beside it, both would be hidden.
TEST(LineOfSight, TheSweepTakesNoGroundFromAnEmptyCell) {
    grid_header h = testing::square_header(5, 9, 10.0);
    h.nodata = 5000;
    value_grid dem(5, 9, -100.0f);
    dem(1, 3) = 5000.0f;
    std::vector<sight_sweep::target> targets;
    for (int m = 0; m < 5; ++m)
        for (int q = 0; q < 9; ++q)
            if (dem(m, q) != 5000.0f) targets.push_back({m, q});
    sight_sweep sweep(dem, h, 0.0, 0, 0);
    sweep.sweep(targets);
    for (const sight_sweep::target& t : targets) {
        const sight_answer a = sweep.answer(t.row, t.col);
        EXPECT_TRUE(clear_sight_reference(dem, h, 0.0, 0, 0, t.row, t.col));
        EXPECT_NE(a, sight_answer::blocked) << t.row << "," << t.col;
    }
}

// Ground that touches the sight line of one pair at every crossing: the two
// cells either side of each hold the line's height there, exactly (the line
// falls or rises by a float step per cell). Raising any cell that carries
// weight at a crossing by the smallest step must block that pair, raising a
// cell next to them must not, and every other target of the source must
// still be decided as the straightforward check decides it. Nodata cells
// stand far above the line and never block.
struct touching_case {
    int rows, cols;
    int r, c, m, q;  // source and target
    float zs;
    float per_step;  // the line's rise per step along its main direction
    double tolerance;
};

TEST(LineOfSight, TheWalkFindsAnyCrossingOneStepAboveTheLine) {
    constexpr touching_case cases[] = {
        {40, 70, 3, 2, 37, 66, 900.0f, -12.0f, 0.0},    // long, downhill
        {40, 70, 37, 66, 3, 2, 100.0f, 12.0f, 0.0},     // the same uphill
        {33, 65, 16, 64, 17, 0, 500.0f, -6.0f, 2.25},   // shallow, westwards
        {65, 33, 64, 16, 0, 17, 500.0f, 0.3125f, 0.0},  // steep, northwards
        {50, 50, 5, 5, 45, 45, 400.0f, -8.0f, 0.0},     // the diagonal
        {50, 50, 45, 5, 5, 45, 0.0f, 8.0f, 0.0},        // the diagonal, NE
        {9, 64, 4, 0, 4, 63, 300.0f, 0.0f, 0.0},        // level, along a row
        {64, 9, 63, 4, 0, 4, 300.0f, -2.0f, 1.0},       // along a column
        {17, 80, 2, 3, 15, 78, 250.0f, -3.0f, 0.0},     // shallow
        {128, 128, 1, 126, 126, 1, 2000.0f, -15.5f, 0.0},
    };
    const double nodata = 8000.0;
    for (const touching_case& k : cases) {
        grid_header h = testing::square_header(k.rows, k.cols, 4.0);
        h.nodata = nodata;
        value_grid dem(k.rows, k.cols, 0.0f);
        for (int r = 0; r < k.rows; ++r)
            for (int c = 0; c < k.cols; ++c)
                dem(r, c) = (r * 7 + c * 3) % 23 == 0 ? static_cast<float>(nodata)
                                                      : static_cast<float>((r * 13 + c * 5) % 17);
        const sight_line line = make_sight_line(k.q - k.c, k.m - k.r, 0.0f, 0.0f, 0.0);
        const int n = line.steps;
        dem(k.r, k.c) = k.zs;
        dem(k.m, k.q) = k.zs + static_cast<float>(n) * k.per_step;
        // The cells of each crossing and whether they carry weight there.
        struct crossing_cell {
            int r, c;
            bool weighted;
        };
        std::vector<crossing_cell> cells;
        for (int step = 1; step < n; ++step) {
            const long w = static_cast<long>(line.across) * step;
            const long b = static_cast<long>(std::floor(static_cast<double>(w) / n));
            const bool centre = w - b * n == 0;
            const auto cell_at = [&](long across) {
                return line.by_columns
                           ? std::pair{k.r + static_cast<int>(across), k.c + line.step * step}
                           : std::pair{k.r + line.step * step, k.c + static_cast<int>(across)};
            };
            // A crossing next to nodata holds no ground.
            bool holds_ground = true;
            for (long across = b; across <= (centre ? b : b + 1); ++across) {
                const auto [r, c] = cell_at(across);
                holds_ground = holds_ground && dem(r, c) != static_cast<float>(nodata);
            }
            for (long across = b - 1; across <= b + 2; ++across) {
                const auto [r, c] = cell_at(across);
                if (r < 0 || r >= k.rows || c < 0 || c >= k.cols) continue;
                const bool weighted = across == b || (across == b + 1 && !centre);
                if (weighted && dem(r, c) != static_cast<float>(nodata))
                    dem(r, c) = static_cast<float>(k.zs + step * k.per_step + k.tolerance);
                cells.push_back({r, c, weighted && holds_ground});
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
            EXPECT_EQ(clear_both_ways(dem, h, k.tolerance, k.r, k.c, k.m, k.q), clear) << what;
            return clear;
        };
        const std::string name = "source " + std::to_string(k.r) + "," + std::to_string(k.c);
        EXPECT_TRUE(decided_as_reference(name + ", touching", true));
        int raised = 0;
        for (const crossing_cell& cell : cells) {
            const float kept = dem(cell.r, cell.c);
            if (kept == static_cast<float>(nodata)) continue;
            if (!cell.weighted && kept > 20) continue;  // the weighted cell of another step
            dem(cell.r, cell.c) = std::nextafter(kept, std::numeric_limits<float>::infinity());
            const std::string what =
                name + ", raised " + std::to_string(cell.r) + "," + std::to_string(cell.c);
            EXPECT_EQ(decided_as_reference(what, ++raised % 29 == 0), !cell.weighted) << what;
            dem(cell.r, cell.c) = kept;
            if (HasFailure()) return;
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

// Sources whose cones reach thousands of cells over rough ground, so that
// the fast engine decides their sight lines by the sweep: every output
// type as the reference gives it, on one thread and on three.
TEST(LineOfSight, TheSweptSourcesGiveTheReferencesResult) {
    constexpr ridge_mode modes[] = {
        {1, 0, "count"}, {3, 1, "mean velocity"}, {5, 0, "reach angle"}};
    for (const ridge_mode mode : modes) {
        cone_case k(150, 140, 0.0f, 5.0);
        std::mt19937 random(909);
        std::uniform_real_distribution<double> bump(0.0, 3.0);
        for (int r = 0; r < 150; ++r)
            for (int c = 0; c < 140; ++c)
                k.dem(r, c) = static_cast<float>(
                    1200 - 2.5 * r + 25 * std::sin(c / 9.0) * std::cos(r / 13.0) + bump(random));
        k.header.zmin = 700;
        k.header.zmax = 1300;
        for (const auto& [r, c] : {std::pair{1, 20}, {3, 70}, {0, 121}, {30, 40}})
            k.add_source(r, c);
        k.parameters.method = mode.method;
        k.parameters.value_method = mode.value_method;
        k.parameters.cone_angle = 25;
        k.parameters.line_of_sight = true;
        const coded_grid reference = k.run();
        for (const int threads : {1, 3}) {
            coded_grid fast;
            silent_progress quiet;
            grid_header h = k.header;
            compute_cones_fast(k.dem, h, k.sources, fast, k.parameters, quiet, threads);
            EXPECT_EQ(fast.ready, reference.ready) << mode.name;
            EXPECT_EQ(fast.codes, reference.codes) << mode.name << ", " << threads << " threads";
            EXPECT_EQ(fast.values, reference.values) << mode.name << ", " << threads << " threads";
        }
    }
}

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
