/*
 * Pins how coordinates, cell sizes and nodata values turn into text, so that a grid written and
 * read again keeps its geometry to the last bit. One test feeds single numbers to the two text
 * forms. The others build a header with lattice and cells with filled, write them through
 * write_to, and then read the file back or look at its header text.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid_file_fixture.h"
#include "grids/exact_text.h"
#include "grids/grid_format.h"

namespace velmora {
namespace {

using testing::read_text;
using testing::write_to;

// The pattern keeps at most one decimal, which is enough for 2.5 but would turn 0.25 into another
// number, so 0.25 is written in full. The sum 0.1 + 0.2 needs all 17 digits, as 0.3 reads back as
// a different double. In the print form a minus sign takes the place of the leading blank.
TEST(ExactText, KeepsThePatternWhenItReadsBackAndOtherwiseTheShortestExactText) {
    struct row {
        double value;
        const char* esri;    // pattern "#0.#"
        const char* surfer;  // print form
    } rows[] = {
        {600000, "600000.", " 600000 "},
        {25, "25.", " 25 "},
        {2.5, "2.5", " 2.5 "},
        {-9999, "-9999.", "-9999 "},
        {30.70955, "30.70955", " 30.70955 "},
        {0.25, "0.25", " 0.25 "},
        {1.0 / 3, "0.3333333333333333", " 0.3333333333333333 "},
        {2600000.123456, "2600000.123456", " 2600000.123456 "},
        {-9999.001, "-9999.001", "-9999.001 "},
        {0.1 + 0.2, "0.30000000000000004", " 0.30000000000000004 "},
    };
    for (const row& r : rows) {
        EXPECT_EQ(exact_pattern(r.value, "#0.#"), r.esri) << r.value;
        EXPECT_EQ(exact_print_form(r.value), r.surfer) << r.value;
    }
}

// Takes the outer corner and stores cell centres, half a cell further in. With xll 100, cell 10
// and 3 columns, xmin is 105 and xmax is 105 + 2 * 10 = 125.
grid_header lattice(double xll, double yll, double cell, int ncols, int nrows) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = ncols;
    h.nrows = nrows;
    h.dx = h.dy = cell;
    h.xmin = xll + cell * 0.5;
    h.ymin = yll + cell * 0.5;
    h.xmax = h.xmin + (ncols - 1) * cell;
    h.ymax = h.ymin + (nrows - 1) * cell;
    h.zmin = 0;
    h.zmax = 10;
    h.nodata = -9999;
    return h;
}

coded_grid filled(int ncols, int nrows) {
    coded_grid g;
    g.values.resize(nrows, ncols, 7.5f);
    return g;
}

TEST(ExactGeometry, EsriHeaderReadsBackAsTheSameCornerCellSizeAndNodata) {
    struct row {
        double xll, yll, cell, nodata;
    } rows[] = {
        {2600000.123456, 1200000.654321, 30.70955, -9999},
        {2600000, 1200000, 0.25, -9999.001},
        {0, 0, 1.0 / 3, -32768},
    };
    for (const row& r : rows) {
        temp_dir dir;
        grid_header h = lattice(r.xll, r.yll, r.cell, 4, 3);
        h.nodata = r.nodata;
        scripted_platform ui;
        ASSERT_EQ(write_to(ui, dir.file("g.asc"), h, filled(4, 3), esri_format), 0);
        auto back = read_text(dir, "g.asc", read_bytes(dir.file("g.asc")));
        ASSERT_TRUE(back.ok) << r.cell;
        EXPECT_EQ(back.header.dx, r.cell);
        // The file holds the corner, not the centre, so both centres are moved back by the same
        // half cell and compared there, exactly and without a tolerance.
        EXPECT_EQ(back.header.xmin - r.cell * 0.5, h.xmin - r.cell * 0.5) << r.cell;
        EXPECT_EQ(back.header.ymin - r.cell * 0.5, h.ymin - r.cell * 0.5) << r.cell;
        EXPECT_EQ(back.header.nodata, r.nodata);
    }
}

TEST(ExactGeometry, PatternTextsStayAsTheyWere) {
    temp_dir dir;
    grid_header h = lattice(100, 200, 10, 3, 2);
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("g.asc"), h, filled(3, 2), esri_format), 0);
    const std::string esri_head =
        "ncols\t3\r\nnrows\t2\r\nxllcorner\t100.\r\nyllcorner\t200.\r\ncellsize\t10.\r\n"
        "NODATA_value \t-9999.\r\n";
    EXPECT_EQ(read_bytes(dir.file("g.asc")).substr(0, esri_head.size()), esri_head);
    ASSERT_EQ(write_to(ui, dir.file("g.grd"), h, filled(3, 2), surfer_format), 0);
    // The same header gives 100 in the Esri file and 105 here, because this format stores the
    // centres of the outer cells.
    const std::string surfer_head = "DSAA\r\n 3  2 \r\n 105  125 \r\n 205  215 \r\n";
    EXPECT_EQ(read_bytes(dir.file("g.grd")).substr(0, surfer_head.size()), surfer_head);
}

TEST(ExactGeometry, SurferLimitsAreWrittenInFull) {
    temp_dir dir;
    grid_header h = lattice(2600000.123456, 1200000.654321, 30.70955, 3, 2);
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("g.grd"), h, filled(3, 2), surfer_format), 0);
    std::string text = read_bytes(dir.file("g.grd"));
    EXPECT_NE(text.find(exact_print_form(h.xmin) + exact_print_form(h.xmax) + "\r\n"),
              std::string::npos)
        << text;
    double back = 0;
    std::string xmin = exact_print_form(h.xmin);
    ASSERT_TRUE(std::sscanf(xmin.c_str(), "%lf", &back) == 1);
    EXPECT_EQ(back, h.xmin);
}

}  // namespace
}  // namespace velmora
