/*
 * Writes small grids with the program's own writer as .asc and .grd, opens them with GDAL and
 * compares the edges and cell sizes GDAL reports with the numbers the headers were built from. The
 * cell sizes include a third, which has no finite decimal form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gdal_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using namespace velmora::testing;

// The tolerance is relative but never below 1e-9: about 0.0026 at 2600000, and 1e-9 for a cell of
// 0.25.
void expect_close(double ours, double gdal, const char* what) {
    EXPECT_LE(std::fabs(ours - gdal), 1e-9 * std::max(1.0, std::fabs(ours))) << what;
}

// GDAL places our grids where they belong, whatever digits the cell size and
// the corner have.
TEST_F(Gdal, PlacesOurGridsExactly) {
    struct row {
        double xll, yll, cell;
    } rows[] = {
        {2600000.123456, 1200000.654321, 30.70955},
        {2600000.5, 1200000.25, 0.25},
        {1000, 2000, 1.0 / 3},
    };
    for (const char* name : {"g.asc", "g.grd"})
        for (const row& r : rows) {
            temp_dir dir;
            grid_header h;
            h.tag = "DSAA";
            h.ncols = 5;
            h.nrows = 4;
            h.dx = h.dy = r.cell;
            // The header holds cell centres, half a cell in from the corner. Five columns have
            // four steps between centres, hence 4 for xmax and 3 for ymax.
            h.xmin = r.xll + r.cell * 0.5;
            h.ymin = r.yll + r.cell * 0.5;
            h.xmax = h.xmin + 4 * r.cell;
            h.ymax = h.ymin + 3 * r.cell;
            h.zmax = 1;
            h.nodata = -9999;
            coded_grid g;
            g.values.resize(4, 5, 1.0f);
            ASSERT_EQ(write_ours(dir.file(name), h, g), 0);
            gdal_raster gdal = open_with_gdal(dir.file(name));
            SCOPED_TRACE(std::string(name) + " cell " + std::to_string(r.cell));
            expect_close(r.xll, gdal.transform[0], "west edge");
            expect_close(r.cell, gdal.transform[1], "cell width");
            // From edge to edge the four rows count in full, unlike the three steps between
            // centres.
            expect_close(r.yll + 4 * r.cell, gdal.transform[3], "north edge");
            expect_close(-r.cell, gdal.transform[5], "cell height");
        }
}

}  // namespace
}  // namespace velmora
