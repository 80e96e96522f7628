// The bounds the fast engine passes over cells with must never cut off a
// cell that passes the cone test. The pairs that try them hardest lie on the
// cone's edge: a cell size is chosen so that the target's distance equals the
// cone's drop, then moved by a few units in the last place either way.

#include "engine/fast/source_reach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/compute_cones.h"
#include "engine/cone_arithmetic.h"
#include "engine/cone_parameters.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/fast/segment_kernels.h"
#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {
namespace {

struct edge_pair {
    double cone_angle;
    float source_z;
    float target_z;
    std::int32_t rows;  // row offset of the target from the source
    std::int32_t cols;  // column offset
    double cell;        // cell size along both axes [m]
};

edge_pair draw_edge_pair(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    edge_pair e;
    e.cone_angle = 20 + 60 * unit(random);
    e.source_z = static_cast<float>(50 + 3000 * unit(random));
    e.target_z = static_cast<float>(e.source_z - 500 * unit(random) * unit(random) * unit(random));
    e.rows = static_cast<std::int32_t>(unit(random) * 50);
    e.cols = static_cast<std::int32_t>(unit(random) * 50);
    const double drop = cone_cotangent(e.cone_angle) * ((e.source_z + source_lift) - e.target_z);
    e.cell = drop / std::hypot(e.rows, e.cols);
    const int nudge = static_cast<int>(unit(random) * 9) - 4;
    for (int i = 0; i < std::abs(nudge); ++i)
        e.cell = std::nextafter(e.cell, nudge > 0 ? 1e300 : 0.0);
    return e;
}

cone_pair pair_of(const edge_pair& e) {
    return {cell_offset(e.cols, 0, e.cell), cell_offset(e.rows, 0, e.cell),
            static_cast<double>(e.target_z), cone_cotangent(e.cone_angle),
            e.source_z + source_lift};
}

TEST(SourceReach, NoCellOnTheConesEdgeFallsOutsideTheBounds) {
    std::mt19937_64 random(20261231);
    int passing = 0;
    for (int i = 0; i < 400000; ++i) {
        const edge_pair e = draw_edge_pair(random);
        if (e.rows == 0 && e.cols == 0) continue;
        const cone_pair p = pair_of(e);
        if (!below_source_headroom(e.source_z, e.target_z) || !(reach_margin(p) < 0)) continue;
        ++passing;
        // The cell is the lowest and the nearest of its block.
        const source_reach reach(e.source_z, p.k);
        const double squared = reach.squared_reach(e.target_z);
        const double nearest =
            nearest_squared_distance(0, 0, e.rows, e.rows, e.cols, e.cols, e.cell, e.cell);
        ASSERT_TRUE(within_reach(nearest, squared)) << i;
        ASSERT_LE(e.rows, cells_within_reach(squared, e.cell, 1 << 30)) << i;
        const double across = squared_reach_along_row(squared, p.delta_y);
        ASSERT_LE(e.cols, cells_within_reach(across, e.cell, 1 << 30)) << i;
    }
    EXPECT_GT(passing, 100000);  // the drawing does land on the edge
}

// A plain at the target's elevation below one source in its corner: the
// farthest reached cell along the diagonal sits on the cone's edge, where the
// chord of its row, computed in doubles, ends just short of it. Only the extra
// cell that cells_within_reach adds to the quotient keeps it.
TEST(SourceReach, TheFarthestCellOnTheConesEdgeIsReachedByBothEngines) {
    const edge_pair e{59.248906575284302, 2793.71216f, 2476.32764f, 15, 20, 7.5532883301721263};
    grid_header header;
    header.tag = "DSAA";
    header.nrows = e.rows + 1;
    header.ncols = e.cols + 1;
    header.dx = e.cell;
    header.dy = e.cell;
    header.xmin = 2600000.0;
    header.ymin = 1200000.0;
    header.xmax = header.xmin + e.cols * e.cell;
    header.ymax = header.ymin + e.rows * e.cell;
    header.zmin = e.target_z;
    header.zmax = e.source_z;
    header.nodata = -9999;
    value_grid dem;
    dem.resize(header.nrows, header.ncols, e.target_z);
    dem(0, 0) = e.source_z;
    coded_grid sources;
    sources.ready = true;
    sources.codes.resize(header.nrows, header.ncols, -1);
    sources.codes(0, 0) = 0;
    cone_parameters count;
    count.method = 1;
    count.cone_angle = e.cone_angle;

    silent_progress quiet;
    grid_header reference_header = header;
    coded_grid reference;
    compute_cones_reference(dem, reference_header, sources, reference, count, quiet);
    ASSERT_EQ(reference.codes(e.rows, e.cols), 1);
    for (const int threads : {1, 2}) {
        grid_header fast_header = header;
        coded_grid fast;
        compute_cones_fast(dem, fast_header, sources, fast, count, quiet, threads, nullptr);
        EXPECT_EQ(fast.codes(e.rows, e.cols), 1) << threads;
    }
}

// The cells within reach are one more than the whole part of the reach in
// cells, cut to the grid; nothing is in reach of a negative square and an
// unbounded or undefined reach spans the grid.
TEST(SourceReach, CellsWithinReachAreTheWholeCellsOfTheReachPlusOne) {
    struct reach_case {
        double squared;
        double cell;
        std::int32_t cells;
        std::int32_t expected;
    };
    const reach_case cases[] = {
        {0.0, 5.0, 100, 1},
        {-0.0, 5.0, 100, 1},
        {24.99, 5.0, 100, 1},
        {25.0, 5.0, 100, 2},
        {25.0, -5.0, 100, 2},
        {99.0 * 99.0, 1.0, 100, 100},
        {98.0 * 98.0, 1.0, 100, 99},
        {1e300, 1.0, 100, 100},
        {INFINITY, 2.0, 7, 7},
        {NAN, 2.0, 7, 7},
        {-1.0, 5.0, 100, -1},
        {-1e-300, 5.0, 100, -1},
        {4.0, 0.0, 9, 9},
        {0.0, 5.0, 0, 0},
        {2.0 * 2.0, 0.7, 1 << 30, 3},
    };
    for (const reach_case& c : cases) {
        EXPECT_EQ(cells_within_reach(c.squared, c.cell, c.cells), c.expected)
            << c.squared << " / " << c.cell << " in " << c.cells;
    }
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 100000; ++n) {
        const double squared = std::pow(10.0, 12 * unit(random) - 4);
        const double cell = 0.1 + 30 * unit(random);
        const std::int32_t cells = 1 + static_cast<std::int32_t>(5000 * unit(random));
        const double whole = std::floor(std::sqrt(squared) / cell) + 1.0;
        const std::int32_t expected = whole < cells ? static_cast<std::int32_t>(whole) : cells;
        ASSERT_EQ(cells_within_reach(squared, cell, cells), expected) << squared << " / " << cell;
    }
}

// The chords of the walk by rows multiply by the scale of the cell size
// where cells_within_reach divides: never fewer cells, whatever the
// roundings, in particular where the quotient falls on a whole number.
TEST(SourceReach, ScaledCellsAreNeverFewerThanTheQuotientsCells) {
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 400000; ++n) {
        const double cell = n % 3 == 0 ? 0.1 * (1 + static_cast<int>(unit(random) * 300))
                                       : 0.05 + 40 * unit(random);
        const double whole = std::floor(1 + 3000 * unit(random));
        double root = whole * cell;
        const int nudge = static_cast<int>(unit(random) * 7) - 3;
        for (int i = 0; i < std::abs(nudge); ++i) root = std::nextafter(root, nudge * 1e300);
        const double squared = root * root;
        const std::int32_t cells = 1 << 20;
        const std::int32_t plain = cells_within_reach(squared, cell, cells);
        const std::int32_t scaled =
            cells_within_reach_scaled(squared, reach_cell_scale(cell), cells);
        ASSERT_GE(scaled, plain) << squared << " / " << cell;
        ASSERT_LE(scaled, plain + 1) << squared << " / " << cell;
    }
    for (const double squared : {-1.0, 0.0, 25.0, 1e300, double{INFINITY}, double{NAN}}) {
        for (const double cell : {5.0, -5.0, 0.0}) {
            EXPECT_EQ(cells_within_reach_scaled(squared, reach_cell_scale(cell), 100),
                      cells_within_reach(squared, cell, 100))
                << squared << " / " << cell;
        }
    }
}

// The chords of many rows at once are each one's cells_within_reach_scaled
// on every instruction set: across whole vectors and the reaches left over,
// out of reach, at the grid's edge, unbounded and undefined.
TEST(SourceReach, ChordsTakenTogetherAreEachOnesCells) {
    std::mt19937_64 random(32);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> squared;
    for (int n = 0; n < 3000; ++n) {
        const double root = std::floor(1 + 200 * unit(random)) * 2.5;
        squared.push_back(n % 5 == 0 ? root * root : std::nextafter(root * root, n % 2 * 1e300));
    }
    for (const double special : {-1.0, -0.0, 0.0, 1e300, double{INFINITY}, -double{INFINITY},
                                 double{NAN}, 6.25, 99.0 * 99.0 * 6.25})
        squared.insert(squared.begin() + static_cast<std::ptrdiff_t>(random() % squared.size()),
                       special);
    const double scale = reach_cell_scale(2.5);
    const std::int32_t cells = 100;
    for (const kernel_isa isa : {kernel_isa::baseline, kernel_isa::avx2, kernel_isa::avx512}) {
        if (!kernel_isa_supported(isa)) continue;
        for (const std::size_t count : {std::size_t{1}, std::size_t{7}, squared.size()}) {
            std::vector<std::int32_t> halves(count, -7);
            chords_kernel_of(isa)(squared.data(), static_cast<std::int32_t>(count), scale, cells,
                                  halves.data());
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_EQ(halves[i], cells_within_reach_scaled(squared[i], scale, cells))
                    << kernel_isa_name(isa) << " " << squared[i];
            }
        }
    }
}

}  // namespace
}  // namespace velmora
