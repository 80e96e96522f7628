/*
 * Reads each test raster twice, once whole with read_grid and once as a range of rows with
 * read_grid_window, and requires the same cells, header and messages from both. The whole read is
 * the reference, so most expectations follow from it and not from numbers written here. Windows
 * count rows from the south and include both ends, while the cells handed to GDAL start in the
 * north. A window of 0 to -1 holds no rows and gives the header alone.
 */
#include <gdal.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gdal_support.h"
#include "grids/grid_messages.h"
#include "grids/grid_reading.h"
#include "grids/grid_window_reading.h"
#include "support/temp_dir.h"

// Row windows of GeoTIFFs through GDAL against the whole raster read_grid
// reads: files cut in strips and tiles whose blocks do not line up with the
// reads, windows across those boundaries, and the faults a window finds.

namespace velmora {
namespace {

using namespace velmora::testing;

// write_tiff takes its size from these two constants, so a list of cells must have 5 * 600 = 3000
// entries.
constexpr int ncols = 5;
constexpr int nrows = 600;  // more than one read of 256 rows

// A GeoTIFF with the given creation options, cells given north row first.
void write_tiff(const std::string& path, const std::vector<double>& cells, GDALDataType type,
                const std::vector<const char*>& options, bool nan_nodata = false) {
    // GDAL expects the list of options to end in a null pointer, which goes onto a copy.
    std::vector<const char*> list = options;
    list.push_back(nullptr);
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), ncols, nrows, 1, type,
                                 const_cast<char**>(list.data()));
    ASSERT_NE(ds, nullptr) << path;
    // 600 rows of 2 put the north edge at 1201200 and the south edge at 1200000.
    double t[6] = {2600000, 2, 0, 1200000 + 2.0 * nrows, 0, -2};
    GDALSetGeoTransform(ds, t);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    GDALSetRasterNoDataValue(band, nan_nodata ? std::nan("") : -9999);
    std::vector<double> copy = cells;
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, ncols, nrows, copy.data(), ncols, nrows,
                           GDT_Float64, 0, 0),
              CE_None);
    GDALClose(ds);
}

// Cells that tell their row and column apart, with NODATA here and there.
std::vector<double> lattice_cells(double nodata) {
    std::vector<double> cells;
    for (int line = 0; line < nrows; ++line)
        for (int c = 0; c < ncols; ++c)
            cells.push_back((line * 7 + c) % 41 == 0 ? nodata : 100.25 + line * 10 + c);
    return cells;
}

// One window's result with a platform of its own, so the messages found in it belong to that read
// alone.
struct window_read {
    bool ok = false;
    grid_header header;
    value_grid values;
    scripted_platform ui;
};

// The name "g" is the one the whole reads are given where the headers are compared, so that the
// name cannot make them differ.
void read_window(window_read& w, const std::string& path, int first, int last) {
    w.ok = show_outcome(w.ui, read_grid_window(w.ui, w.values, w.header, "g", path, first, last));
}

// For each layout the raster is read whole once, then window by window. Row r of the grid is row r
// - first of the window.
TEST_F(Gdal, EveryWindowOfAGeoTiffHoldsTheRowsOfTheWholeRead) {
    struct layout {
        const char* name;
        std::vector<const char*> options;
        GDALDataType type;
        bool nan_nodata;
    };
    // Blocks against reads of 256 rows: strips of 7 do not divide 256, a strip of 300 is longer
    // than one read, and tiles of 16 are wider than the 5 columns. The tiled Float64 file also has
    // NaN as its NODATA.
    const layout layouts[] = {
        {"strips of 7.tif", {"BLOCKYSIZE=7"}, GDT_Float32, false},
        {"strips of 300.tif", {"BLOCKYSIZE=300", "COMPRESS=DEFLATE"}, GDT_Float32, false},
        {"tiles of 16.tif",
         {"TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16", "COMPRESS=DEFLATE"},
         GDT_Float64,
         true},
        {"whole numbers.tif", {"TILED=YES", "COMPRESS=LZW"}, GDT_Int16, false},
    };
    const std::pair<int, int> windows[] = {{0, 599}, {0, 0},     {599, 599}, {250, 262},
                                           {1, 598}, {343, 344}, {0, 255},   {300, 599}};
    temp_dir dir;
    for (const layout& l : layouts) {
        const std::string path = dir.file(l.name);
        write_tiff(path, lattice_cells(l.nan_nodata ? std::nan("") : -9999), l.type, l.options,
                   l.nan_nodata);
        scripted_platform ui;
        value_grid whole;
        grid_header whole_header;
        ASSERT_TRUE(show_outcome(ui, read_grid(ui, whole, whole_header, "g", path))) << l.name;
        for (const auto& [first, last] : windows) {
            const std::string what = std::string(l.name) + " rows " + std::to_string(first) + ".." +
                                     std::to_string(last);
            window_read w;
            read_window(w, path, first, last);
            ASSERT_TRUE(w.ok) << what << ::testing::PrintToString(w.ui.message_texts());
            ASSERT_EQ(w.values.rows(), last - first + 1) << what;
            ASSERT_EQ(w.values.cols(), ncols) << what;
            // The range is gathered from the numbers the whole read stored, with no test for
            // NODATA cells.
            float lowest = 1E10f, highest = -1E9f;
            for (int r = first; r <= last; ++r)
                for (int c = 0; c < ncols; ++c) {
                    ASSERT_EQ(w.values(r - first, c), whole(r, c)) << what << " " << r << "," << c;
                    lowest = std::min(lowest, whole(r, c));
                    highest = std::max(highest, whole(r, c));
                }
            // The header is the whole read's, the range that of the rows read.
            grid_header expected = whole_header;
            // Only the range may differ from the whole read's header; nrows, for one, stays 600 in
            // a window of a single row.
            expected.zmin = lowest;
            expected.zmax = highest;
            EXPECT_EQ(w.header, expected) << what;
            EXPECT_EQ(w.ui.message_texts().size(), 0u) << what;
        }
        window_read header_only;
        // An empty window succeeds with no rows of values, yet its header still describes the full
        // raster.
        read_window(header_only, path, 0, -1);
        ASSERT_TRUE(header_only.ok) << l.name;
        EXPECT_EQ(header_only.values.rows(), 0);
        EXPECT_EQ(header_only.header.nrows, nrows);
        EXPECT_EQ(header_only.header.nodata, whole_header.nodata);
        EXPECT_EQ(header_only.header.ymax, whole_header.ymax);
        EXPECT_EQ(header_only.header.coordinate_system, whole_header.coordinate_system);
    }
}

// A window is judged by the rows it holds: the same file reads well on either side of the infinite
// value and fails wherever row 499 is included.
TEST_F(Gdal, AValueThatIsNotFiniteIsRefusedByTheWindowsThatHoldIt) {
    temp_dir dir;
    std::vector<double> cells = lattice_cells(-9999);
    // GDAL's line 100 from the north: grid row 499.
    cells[100 * ncols + 3] = std::numeric_limits<double>::infinity();
    const std::string path = dir.file("inf.tif");
    write_tiff(path, cells, GDT_Float32, {"TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16"});
    // The message names the file from its path, not by the "g" passed in as its name.
    const std::string refusal = std::string("inf.tif: ") + grid_messages::value_not_finite;
    struct fault_case {
        int first, last;
        bool ok;
    };
    // The first two windows stop one row short of row 499 on each side. The last one holds no
    // cells, so it has nothing to refuse.
    const fault_case cases[] = {{0, 498, true},  {500, 599, true},  {499, 499, false},
                                {0, 599, false}, {480, 520, false}, {0, -1, true}};
    for (const fault_case& f : cases) {
        window_read w;
        read_window(w, path, f.first, f.last);
        EXPECT_EQ(w.ok, f.ok) << f.first << ".." << f.last;
        if (!f.ok) {
            ASSERT_EQ(w.ui.message_texts().size(), 1u);
            EXPECT_EQ(w.ui.message_texts()[0], refusal);
            EXPECT_LE(w.values.size(), 4u);  // released
        }
    }
    // The whole read contains the bad row, so it must fail with the same single message.
    scripted_platform ui;
    value_grid whole;
    grid_header h;
    EXPECT_FALSE(show_outcome(ui, read_grid(ui, whole, h, "g", path)));
    EXPECT_EQ(ui.message_texts(), std::vector<std::string>{refusal});
}

// The expected messages are taken from the whole read of the same file, so a change of wording
// there must reach the window too.
TEST_F(Gdal, AWindowRefusesTheRastersTheWholeReadRefusesWithItsMessage) {
    temp_dir dir;
    const std::array<double, 6> north_up{2600000, 10, 0, 1200040, 0, -10};
    write_with_gdal("GTiff", dir.file("rotated.tif"), 4, 4, {2600000, 10, 0.5, 1200040, 0, -10},
                    GDT_Float32, std::vector<double>(16, 1.0), -9999);
    write_with_gdal("GTiff", dir.file("complex.tif"), 4, 4, north_up, GDT_CFloat32,
                    std::vector<double>(16, 1.0), -9999);
    // A raster without faults, so that at the end only the window itself can be the reason for a
    // refusal.
    write_with_gdal("GTiff", dir.file("good.tif"), 4, 4, north_up, GDT_Float32,
                    std::vector<double>(16, 1.0), -9999);
    GDALDatasetH two = GDALCreate(GDALGetDriverByName("GTiff"), dir.file("bands.tif").c_str(), 4, 4,
                                  2, GDT_Float32, nullptr);
    ASSERT_NE(two, nullptr);
    std::array<double, 6> t = north_up;
    GDALSetGeoTransform(two, t.data());
    GDALClose(two);
    // Starts like a TIFF but ends after nine bytes, before any directory.
    dir.write("cut.tif", std::string("II*\0", 4) + "short");

    struct refusal {
        const char* name;
        int first, last;
    };
    // The windows fit the 4 rows of the first three files, so the refusal comes from the raster.
    // bands.tif is asked for its header only and must be refused all the same.
    const refusal rows[] = {
        {"rotated.tif", 0, 1}, {"complex.tif", 2, 3}, {"bands.tif", 0, -1}, {"cut.tif", 0, 0}};
    for (const auto& [name, first, last] : rows) {
        scripted_platform whole_ui;
        value_grid whole;
        grid_header whole_header;
        EXPECT_FALSE(
            show_outcome(whole_ui, read_grid(whole_ui, whole, whole_header, name, dir.file(name))))
            << name;
        window_read w;
        read_window(w, dir.file(name), first, last);
        EXPECT_FALSE(w.ok) << name;
        EXPECT_EQ(w.ui.message_texts(), whole_ui.message_texts()) << name;
        EXPECT_LE(w.values.size(), 4u) << name;
    }
    // Valid rows are 0 to 3: one window starts a row too early, the other ends a row too late.
    // Neither is cut down to the rows that exist.
    for (const auto& [first, last] : {std::pair{-1, 2}, {2, 4}}) {
        window_read w;
        read_window(w, dir.file("good.tif"), first, last);
        EXPECT_FALSE(w.ok) << first << ".." << last;
        EXPECT_EQ(w.ui.message_texts(), std::vector<std::string>{grid_messages::window_outside});
    }
}

}  // namespace
}  // namespace velmora
