/*
 * Writes grids to disk, reads them back and compares header and cells, which shows what each
 * format keeps and what it changes. The helpers build a header and a matching grid; write_to
 * produces the file, and its bytes then pass through read_text under a name whose ending selects
 * the reader. ESRI replaces empty cells by the NODATA value, whereas Surfer leaves them at -1.
 */
#include <gtest/gtest.h>

#include <random>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"
#include "grids/markers.h"

namespace velmora {
namespace {

using testing::read_text;
using testing::write_to;

// The limits are centres of the outer cells, half a cell inside the grid's edge, so the span is
// one step less than the count: 7 columns give xmax = 600012.5 + 6 * 25 = 600162.5.
grid_header header_of(int ncols, int nrows) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = ncols;
    h.nrows = nrows;
    h.xmin = 600012.5;
    h.ymin = 200012.5;
    h.dx = h.dy = 25;
    h.xmax = h.xmin + (ncols - 1) * h.dx;
    h.ymax = h.ymin + (nrows - 1) * h.dy;
    h.zmin = -1;
    h.zmax = 2000;
    h.nodata = -9999;
    return h;
}

// Whole tenths, some cells empty (-1).
coded_grid random_values(int ncols, int nrows) {
    // The fixed seed makes the values repeat from run to run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> tenths(-5000, 20000);
    // The flag ready keeps its default, with which the writer takes values and not codes.
    coded_grid g;
    g.values.resize(nrows, ncols);
    for (std::size_t i = 0; i < g.values.size(); ++i)
        g.values.data()[i] = i % 7 == 3 ? -1.0f : static_cast<float>(tenths(random) / 10.0);
    return g;
}

TEST(RoundTrip, EsriValuesComeBackWithNodataInTheEmptyCells) {
    temp_dir dir;
    grid_header h = header_of(7, 5);
    coded_grid g = random_values(7, 5);
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("r.asc"), h, g, esri_format), 0);
    auto back = read_text(dir, "r.asc", read_bytes(dir.file("r.asc")));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.header.ncols, 7);
    EXPECT_EQ(back.header.nrows, 5);
    EXPECT_EQ(back.header.xmin, h.xmin);
    EXPECT_EQ(back.header.xmax, h.xmax);
    EXPECT_EQ(back.header.ymax, h.ymax);
    EXPECT_EQ(back.header.dx, 25);
    EXPECT_EQ(back.header.nodata, -9999);
    // NODATA_value adds a sixth header line, whose index is 5.
    EXPECT_EQ(back.header.last_header_line, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) {
            float v = g.values(r, c);
            // The test asks is_empty_value about the value itself, not its position, because a
            // drawn -1.0 is written as NODATA too.
            EXPECT_EQ(back.values(r, c), is_empty_value(v) ? -9999.0f : v) << r << "," << c;
        }
}

TEST(RoundTrip, SurferValuesKeepLimitsInSinglePrecision) {
    temp_dir dir;
    grid_header h = header_of(4, 3);
    h.xmin = 600000.123;
    h.zmin = -12.34;
    coded_grid g = random_values(4, 3);
    g.values(1, 2) = 2.25f;  // written to one decimal
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("r.grd"), h, g, surfer_format), 0);
    auto back = read_text(dir, "r.grd", read_bytes(dir.file("r.grd")));
    ASSERT_TRUE(back.ok);
    // Near 600000 neighbouring floats lie 0.0625 apart, so 600000.123 comes back as 600000.125.
    EXPECT_EQ(back.header.xmin, 600000.125);
    EXPECT_EQ(back.header.xmax, static_cast<float>(h.xmax));
    EXPECT_EQ(back.header.zmin, static_cast<double>(-12.34f));
    EXPECT_EQ(back.header.zmax, 2000);
    // A half in the second decimal goes away from zero, so 2.25 is written as 2.3.
    EXPECT_EQ(back.values(1, 2), 2.3f);
    EXPECT_EQ(back.values(0, 3), -1.0f);  // Surfer keeps empty cells as they are
    EXPECT_EQ(back.values(2, 0), g.values(2, 0));
}

TEST(RoundTrip, CodedGridsInBothFormats) {
    grid_header h = header_of(5, 4);
    h.zmin = -1;
    h.zmax = 9;
    coded_grid g;
    g.ready = true;
    g.codes.resize(4, 5);
    // Every third cell is empty and the rest run from 0 to 9; cell 10 gives code 0 and cell 19
    // gives 9, matching the limits in the header.
    for (std::size_t i = 0; i < g.codes.size(); ++i)
        g.codes.data()[i] = i % 3 ? static_cast<std::int32_t>(i % 10) : -1;
    for (int format : {surfer_format, esri_format}) {
        temp_dir dir;
        std::string name = format == esri_format ? "c.asc" : "c.grd";
        scripted_platform ui;
        ASSERT_EQ(write_to(ui, dir.file(name), h, g, format), 0);
        auto back = read_text(dir, name, read_bytes(dir.file(name)));
        ASSERT_TRUE(back.ok) << ::testing::PrintToString(back.ui.message_texts());
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                float expected = static_cast<float>(g.codes(r, c));
                if (format == esri_format && g.codes(r, c) == -1) expected = -9999;
                EXPECT_EQ(back.values(r, c), expected) << format << " " << r << "," << c;
            }
    }
}

TEST(RoundTrip, EsriNodataCellsWrittenAsSurferStayNumbers) {
    temp_dir dir;
    auto esri = read_text(dir, "in.asc",
                          "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                          "NODATA_value -9999\n1 -9999\n3 4\n");
    ASSERT_TRUE(esri.ok);
    coded_grid g;
    g.values = esri.values;
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("out.grd"), esri.header, g, surfer_format), 0);
    // The ESRI corner 0 becomes the cell centre 0.5. The reader counted -9999 as an ordinary value
    // when it set the lower z limit, and the Surfer file repeats it there.
    EXPECT_EQ(read_bytes(dir.file("out.grd")),
              "DSAA\r\n 2  2 \r\n 0.5  1.5 \r\n 0.5  1.5 \r\n-9999  4 \r\n"
              "3.0\t4.0\t\r\n1.0\t-9999.0\t\r\n");
}

}  // namespace
}  // namespace velmora
