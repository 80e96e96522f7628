/*
 * Writes small rasters with GDAL and reads them through read_grid, to check which inputs it
 * accepts and how it lays out the values. One test reads the same GeoPackage under two names and
 * compares header and cells; the other passes names of GDAL's virtual file systems and of the
 * network, which must be refused with a message. The lattice and cells are shared by both tests.
 */
#include <cpl_vsi.h>
#include <gdal.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdal_support.h"
#include "grids/grid_reading.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using namespace velmora::testing;

// 3 x 2 cells of 10 m, north row first as GDAL writes them; -9999 empty.
const std::array<double, 6> lattice{2600000, 10, 0, 1200020, 0, -10};
// The values other than the nodata value are exact in 32-bit floats, so the test can compare with
// equality.
const std::vector<double> cells{1.5, 2.25, -9999, 4, 5.125, 6};

TEST_F(Gdal, ReadsAGeoPackageRasterByItsContentWhateverItsName) {
    temp_dir dir;
    write_with_gdal("GPKG", dir.file("dem.gpkg"), 3, 2, lattice, GDT_Float32, cells, -9999);
    // The rename takes the first file away, so it is written again below to have both names side
    // by side.
    ASSERT_EQ(std::rename(dir.file("dem.gpkg").c_str(), dir.file("dem.data").c_str()), 0);
    write_with_gdal("GPKG", dir.file("dem.gpkg"), 3, 2, lattice, GDT_Float32, cells, -9999);
    for (const char* name : {"dem.gpkg", "dem.data"}) {
        SCOPED_TRACE(name);
        scripted_platform ui;
        value_grid values;
        grid_header h;
        ASSERT_TRUE(show_outcome(ui, read_grid(ui, values, h, name, dir.file(name))))
            << (ui.message_texts().empty() ? "" : ui.message_texts()[0]);
        EXPECT_EQ(h.ncols, 3);
        EXPECT_EQ(h.nrows, 2);
        // GDAL's lattice gives the outer corner, the header the centre of the south-west cell:
        // 2600000 + 5, and 1200020 - 2 * 10 + 5 = 1200005.
        EXPECT_EQ(h.xmin, 2600005);
        EXPECT_EQ(h.ymin, 1200005);
        EXPECT_EQ(h.nodata, -9999);
        // Our row 0 is the southern row.
        EXPECT_EQ(std::vector<float>(values.data(), values.data() + 6),
                  (std::vector<float>{4, 5.125f, 6, 1.5f, 2.25f, -9999}));
    }
}

TEST_F(Gdal, NamesThatAreNoFileOnThisComputerAreRefusedBeforeGdalOpensThem) {
    // A raster GDAL holds in memory would open if its name were passed on.
    write_with_gdal("GTiff", "/vsimem/velmora/dem.tif", 3, 2, lattice, GDT_Float32, cells, -9999);
    const char* const names[] = {"/vsimem/velmora/dem.tif", "/vsizip//tmp/dems.zip/dem.tif",
                                 "https://example.invalid/dem.tif", "/vsicurl/ftp://x/dem.tif"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        scripted_platform ui;
        value_grid values;
        grid_header h;
        // The display name looks like an ordinary file, so the refusal must come from the path.
        EXPECT_FALSE(show_outcome(ui, read_grid(ui, values, h, "dem.tif", name)));
        ASSERT_FALSE(ui.message_texts().empty());
        EXPECT_NE(ui.message_texts()[0].find(": not a file on this computer"), std::string::npos)
            << ui.message_texts()[0];
    }
    // Files in /vsimem last as long as the process, so this one is removed for the tests that
    // follow.
    VSIUnlink("/vsimem/velmora/dem.tif");
}

}  // namespace
}  // namespace velmora
