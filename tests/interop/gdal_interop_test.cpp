/*
 * Exchanges grids with GDAL in both directions. Grids built in memory go out through write_ours
 * and come back through open_with_gdal; grids made by write_with_gdal are read with read_grid.
 * Size, position, NODATA and each cell are then compared. GDAL counts rows from the north and the
 * program from the south, so each cell comparison turns the row index round.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "gdal_support.h"
#include "grids/coded_grid.h"
#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "grids/markers.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using namespace velmora::testing;

// The outer edges start at 600000 and 200000, and the header gets centres half a cell inside. For
// 9 columns of 25, xmin is 600012.5 and xmax is 600012.5 + 8 * 25 = 600212.5.
grid_header header_of(int ncols, int nrows, double cell) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = ncols;
    h.nrows = nrows;
    h.xmin = 600000 + cell / 2;
    h.ymin = 200000 + cell / 2;
    h.dx = h.dy = cell;
    h.xmax = h.xmin + (ncols - 1) * cell;
    h.ymax = h.ymin + (nrows - 1) * cell;
    h.zmin = -1;
    h.zmax = 3000;
    h.nodata = -9999;
    return h;
}

// The fixed seed makes runs repeat. Values run from -200.0 to 3000.0 in tenths, which are short to
// write as text. Indexes 2, 7, 12 and so on are empty; with 9 or 8 columns the gaps shift from row
// to row, so a swapped row or column shows.
coded_grid values_with_gaps(int ncols, int nrows) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> tenths(-2000, 30000);
    coded_grid g;
    g.values.resize(nrows, ncols);
    for (std::size_t i = 0; i < g.values.size(); ++i)
        g.values.data()[i] = i % 5 == 2 ? empty_marker : tenths(random) / 10.0f;
    return g;
}

// An empty cell must reach GDAL as the header's NODATA number and be declared as such, while the
// other cells come back as the same floats.
TEST_F(Gdal, ReadsOurEsriValuesWithNodataWhereTheCellsWereEmpty) {
    temp_dir dir;
    grid_header h = header_of(9, 6, 25);
    coded_grid g = values_with_gaps(9, 6);
    ASSERT_EQ(write_ours(dir.file("ours.asc"), h, g), 0);
    gdal_raster r = open_with_gdal(dir.file("ours.asc"));
    ASSERT_EQ(r.ncols, 9);
    ASSERT_EQ(r.nrows, 6);
    EXPECT_EQ(r.transform[0], 600000);  // west edge
    EXPECT_EQ(r.transform[1], 25);
    EXPECT_EQ(r.transform[3], 200000 + 6 * 25);  // north edge
    EXPECT_EQ(r.transform[5], -25);
    ASSERT_TRUE(r.has_nodata);
    EXPECT_EQ(r.nodata, -9999);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 9; ++col) {
            // Our row 0 is GDAL's row 5, the last of six.
            float v = g.values(row, col);
            EXPECT_EQ(float(r.at(5 - row, col)), v == empty_marker ? -9999.0f : v)
                << row << "," << col;
        }
}

// With ready set and only codes filled, the writer has to take its cells from the codes. Code -1
// stands for an empty cell and must arrive as -9999.
TEST_F(Gdal, ReadsOurCodedEsriGrid) {
    temp_dir dir;
    grid_header h = header_of(4, 3, 10);
    h.zmax = 12;
    coded_grid g;
    g.ready = true;
    g.codes.resize(3, 4);
    // With four columns this empties column 1 of each row; the other cells hold their own index,
    // so each code occurs once.
    for (std::size_t i = 0; i < g.codes.size(); ++i)
        g.codes.data()[i] = i % 4 == 1 ? -1 : std::int32_t(i);
    ASSERT_EQ(write_ours(dir.file("codes.asc"), h, g), 0);
    gdal_raster r = open_with_gdal(dir.file("codes.asc"));
    ASSERT_EQ(r.ncols, 4);
    ASSERT_EQ(r.nrows, 3);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            std::int32_t c = g.codes(row, col);
            EXPECT_EQ(r.at(2 - row, col), c == -1 ? -9999.0 : double(c)) << row << "," << col;
        }
}

// GDAL reports edges for this format too, so half a cell is added to get back to the header's
// centres: 600000 + 6.25 = 600006.25, which is xmin.
TEST_F(Gdal, ReadsOurSurferGridWithTheSameCellCentres) {
    temp_dir dir;
    grid_header h = header_of(8, 5, 12.5);
    coded_grid g = values_with_gaps(8, 5);
    ASSERT_EQ(write_ours(dir.file("ours.grd"), h, g), 0);
    gdal_raster r = open_with_gdal(dir.file("ours.grd"));
    ASSERT_EQ(r.ncols, 8);
    ASSERT_EQ(r.nrows, 5);
    EXPECT_DOUBLE_EQ(r.transform[0] + r.transform[1] / 2, h.xmin);
    EXPECT_DOUBLE_EQ(r.transform[1], 12.5);
    // The row step is negative, so adding half of it goes south from the north edge: 200062.5 -
    // 6.25 = 200056.25, the centre of the top row.
    EXPECT_DOUBLE_EQ(r.transform[3] + r.transform[5] / 2, h.ymax);
    EXPECT_DOUBLE_EQ(r.transform[5], -12.5);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 8; ++col)  // Surfer keeps empty cells as -1; GDAL reads doubles
            EXPECT_EQ(float(r.at(4 - row, col)), g.values(row, col)) << row << "," << col;
}

// Input for write_with_gdal, with the edges in the transform as GDAL wants them.
struct gdal_grid {
    int ncols, nrows;
    std::array<double, 6> transform;
    std::vector<double> cells;  // north row first
    double nodata;
};

// Seven rows of 5 below 5200035 put the south edge at 5200000. Heights are drawn as floats and
// widened, so narrowing them again in the comparisons loses nothing. Indexes 4, 13, 22 and so on
// are NODATA.
gdal_grid sample_grid() {
    gdal_grid s{11, 7, {350000, 5, 0, 5200035, 0, -5}, {}, -9999};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> height(400, 2800);
    for (int i = 0; i < s.ncols * s.nrows; ++i)
        s.cells.push_back(i % 9 == 4 ? s.nodata : double(height(random)));
    return s;
}

TEST_F(Gdal, WeReadTheEsriGridsItWrites) {
    gdal_grid s = sample_grid();
    for (GDALDataType type : {GDT_Float32, GDT_Int32}) {
        temp_dir dir;
        std::vector<double> cells = s.cells;
        // Whole numbers make the expected cells equal to what an Int32 band can hold; -9999 is
        // whole already, so the gaps survive the floor.
        if (type == GDT_Int32)
            for (double& c : cells) c = std::floor(c);
        write_with_gdal("AAIGrid", dir.file("gdal.asc"), s.ncols, s.nrows, s.transform, type, cells,
                        s.nodata);
        scripted_platform ui;
        value_grid values;
        grid_header h;
        // A failed read leaves its reason in the scripted platform, and the assertion prints it.
        ASSERT_TRUE(show_outcome(ui, read_grid(ui, values, h, "gdal.asc", dir.file("gdal.asc"))))
            << ::testing::PrintToString(ui.message_texts());
        EXPECT_EQ(h.ncols, s.ncols);
        EXPECT_EQ(h.nrows, s.nrows);
        EXPECT_EQ(h.dx, 5);
        EXPECT_EQ(h.xmin, 350000 + 2.5);
        EXPECT_EQ(h.ymax, 5200035 - 2.5);
        EXPECT_EQ(h.nodata, -9999);
        // Row 0 is the southern row, the last of the seven lines in cells, so its first value is
        // cells[6 * 11].
        for (int row = 0; row < s.nrows; ++row)
            for (int col = 0; col < s.ncols; ++col)
                EXPECT_EQ(values(row, col),
                          float(cells[std::size_t(s.nrows - 1 - row) * s.ncols + col]))
                    << row << "," << col;
    }
}

TEST_F(Gdal, WeReadTheSurferGridsItWrites) {
    gdal_grid s = sample_grid();
    temp_dir dir;
    write_with_gdal("GSAG", dir.file("gdal.grd"), s.ncols, s.nrows, s.transform, GDT_Float32,
                    s.cells, s.nodata);
    scripted_platform ui;
    value_grid values;
    grid_header h;
    ASSERT_TRUE(show_outcome(ui, read_grid(ui, values, h, "gdal.grd", dir.file("gdal.grd"))))
        << ::testing::PrintToString(ui.message_texts());
    EXPECT_EQ(h.ncols, s.ncols);
    EXPECT_EQ(h.nrows, s.nrows);
    EXPECT_EQ(h.xmin, 350002.5);
    // This is 5200002.5. Floats lie 0.5 apart at that size, so the cast keeps it exact.
    EXPECT_EQ(h.ymin, float(5200035 - 7 * 5 + 2.5));
    // A Surfer text header holds extents and counts but no cell size, so dx is the result of a
    // division and gets a few units of rounding.
    EXPECT_DOUBLE_EQ(h.dx, 5);
    for (int row = 0; row < s.nrows; ++row)
        for (int col = 0; col < s.ncols; ++col) {
            double c = s.cells[std::size_t(s.nrows - 1 - row) * s.ncols + col];
            // GDAL writes its own blank for NODATA cells.
            EXPECT_EQ(values(row, col), c == s.nodata ? surfer_blank : float(c))
                << row << "," << col;
        }
}

}  // namespace
}  // namespace velmora
