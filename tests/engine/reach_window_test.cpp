#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cone_arithmetic.h"
#include "engine/cone_parameters.h"
#include "engine/cone_setup.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/followed_source.h"
#include "engine/fast/lowest_ground_pyramid.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

// A source's window is cut to the blocks of lowest ground its cone may
// reach. A cut that is a little too tight loses the cells on the cone's edge
// that lie in a block of their own, as the block's lowest cell and the one
// nearest the source; those are the cells put to the test here.

namespace velmora {
namespace {

struct window_case {
    const char* name;
    double dx;
    double dy;
    std::int32_t source_row;
    std::int32_t source_col;
    std::int32_t edge_row;  // the cell on the cone's edge
    std::int32_t edge_col;
};

// 200 by 400 cells of flat ground at 100 m, the source on a tower of 200 m,
// a pit of -400 m in the corner farthest from it, which its cone does not
// reach (so that the DEM's
// lowest cell alone bounds nothing), and one cell lowered to just inside
// the cone's edge.
struct window_ground {
    grid_header header;
    value_grid dem;
    cone_setup setup;
    float edge_z = 0;

    explicit window_ground(const window_case& c) {
        header.ncols = 400;
        header.nrows = 200;
        header.xmin = 2600000.0;
        header.ymin = 1200000.0;
        header.dx = c.dx;
        header.dy = c.dy;
        header.xmax = header.xmin + (header.ncols - 1) * c.dx;
        header.ymax = header.ymin + (header.nrows - 1) * c.dy;
        header.zmin = -400;
        header.zmax = 200;
        header.nodata = -9999;
        dem = value_grid(header.nrows, header.ncols, 100.0f);
        dem(c.source_row, c.source_col) = 200.0f;
        dem(c.source_row < 100 ? header.nrows - 1 : 0, c.source_col < 200 ? header.ncols - 1 : 0) =
            -400.0f;
        cone_parameters p;
        p.method = 1;
        p.cone_angle = 30;
        setup = make_cone_setup(header, p);
        // The highest float below the cone's surface over the cell.
        cone_pair pair;
        pair.k = setup.k;
        pair.zs = 200.0 + source_lift;
        pair.delta_x = cell_offset(c.edge_col, c.source_col, c.dx);
        pair.delta_y = cell_offset(c.edge_row, c.source_row, c.dy);
        const double d = std::sqrt(squared_distance(pair));
        edge_z = static_cast<float>(pair.zs - d / std::fabs(pair.k)) + 1.0f;
        for (pair.zt = edge_z; !(reach_margin(pair) < 0); pair.zt = edge_z)
            edge_z = std::nextafter(edge_z, -INFINITY);
        dem(c.edge_row, c.edge_col) = edge_z;
    }

    // reach_window_of the source at (row, col) over this ground.
    search_window window_of(std::int32_t row, std::int32_t col) const {
        lowest_ground_pyramid ground;
        ground.build(dem, header.nrows, header.ncols, header.nodata, 3);
        const coded_grid codes;
        const source_mask sources;
        fast_accumulators work;
        std::vector<std::int32_t> open_cells;
        const fast_cone_inputs in{setup, header, dem, codes, sources, ground, work, open_cells};
        return reach_window_of(in, row, col, dem(row, col));
    }

    // The cells the reference's tests let the source's cone reach.
    std::vector<std::pair<std::int32_t, std::int32_t>> reached(std::int32_t row,
                                                               std::int32_t col) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> cells;
        const float z = dem(row, col);
        cone_pair p;
        p.k = setup.k;
        p.zs = z + source_lift;
        for (std::int32_t m = 0; m < header.nrows; ++m) {
            for (std::int32_t q = 0; q < header.ncols; ++q) {
                p.zt = dem(m, q);
                p.delta_x = cell_offset(q, col, header.dx);
                p.delta_y = cell_offset(m, row, header.dy);
                if (below_source_headroom(z, dem(m, q)) && reach_margin(p) < 0)
                    cells.emplace_back(m, q);
            }
        }
        return cells;
    }
};

bool holds(const search_window& w, std::int32_t row, std::int32_t col) {
    return row >= w.rows.first && row <= w.rows.last && col >= w.cols.first && col <= w.cols.last;
}

TEST(ReachWindow, HoldsEveryCellOnTheConesEdgeInABlockOfItsOwn) {
    // Blocks of the window's level hold 32 rows by 128 columns: each edge
    // cell is the corner of its block nearest the source or, as the
    // block's lowest cell, its far end.
    const window_case cases[] = {
        {"east along the row", 5, 5, 100, 60, 100, 128},
        {"west along the row", 5, 5, 100, 330, 100, 255},
        {"north along the column", 5, 5, 100, 200, 63, 200},
        {"south along the column", 5, 5, 70, 200, 128, 200},
        {"south-east on a corner", 5, 5, 90, 90, 128, 128},
        {"rows taller than wide", 4, 6.5, 100, 60, 100, 128},
        {"rows wider than tall", 7.5, 2, 30, 200, 128, 200},
        {"south at the block's far row", 5, 5, 70, 200, 159, 200},
        {"east at the block's far column", 5, 5, 100, 60, 100, 255},
    };
    for (const window_case& c : cases) {
        SCOPED_TRACE(c.name);
        const window_ground g(c);
        const search_window window = g.window_of(c.source_row, c.source_col);
        const auto cells = g.reached(c.source_row, c.source_col);
        bool edge_reached = false;
        for (const auto& [m, q] : cells) {
            EXPECT_TRUE(holds(window, m, q)) << "cell " << m << ", " << q;
            edge_reached = edge_reached || (m == c.edge_row && q == c.edge_col);
        }
        EXPECT_TRUE(edge_reached);
        // The cut took something: the pit's reach alone covers the grid,
        // the cut keeps the blocks of the flat ground's reach, the edge
        // cell's and the pit's own.
        const std::int64_t rows = window.rows.last - window.rows.first + 1;
        const std::int64_t cols = window.cols.last - window.cols.first + 1;
        EXPECT_LT(rows * cols, 200 * 400 * 6 / 10);
    }
}

// The edge cell one float higher, just outside the cone, leaves its block
// out of the window.
TEST(ReachWindow, LeavesOutABlockWhoseLowestCellLiesOutsideTheCone) {
    const window_case c{"east along the row", 5, 5, 100, 60, 100, 128};
    window_ground g(c);
    g.dem(c.edge_row, c.edge_col) = std::nextafter(g.edge_z, INFINITY);
    cone_pair p;
    p.k = g.setup.k;
    p.zs = 200.0 + source_lift;
    p.zt = g.dem(c.edge_row, c.edge_col);
    p.delta_x = cell_offset(c.edge_col, c.source_col, c.dx);
    ASSERT_FALSE(reach_margin(p) < 0);
    const search_window window = g.window_of(c.source_row, c.source_col);
    EXPECT_EQ(window.cols.last, 127);
}

}  // namespace
}  // namespace velmora
