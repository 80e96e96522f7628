/*
 * Common ground for the tests that set the program's grid files against GDAL. The fixture
 * registers the drivers, which the helpers need before they open or create anything. One helper
 * reads a file into memory through GDAL, one makes a file with a GDAL driver, and one writes a
 * grid with the program's writer. Cells on the GDAL side run from the north row, in row order.
 */
#pragma once
#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "grids/coded_grid.h"
#include "grids/grid_format.h"
#include "grids/grid_writing.h"
#include "platform/scripted_platform.h"

namespace velmora::testing {

// GDAL as a client of our grid files.
class Gdal : public ::testing::Test {
  protected:
    // GoogleTest calls this once, before the first test of the suite.
    static void SetUpTestSuite() {
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");  // no .aux.xml beside the files
        GDALAllRegister();
    }
};

// A raster as GDAL sees it: row 0 the northern row.
struct gdal_raster {
    int ncols = 0, nrows = 0;
    std::array<double, 6> transform{};
    bool has_nodata = false;
    double nodata = 0;
    std::vector<double> cells;
    // The row is widened before the multiplication, so the index is not worked in int. The indexes
    // are not checked against the size.
    double at(int gdal_row, int col) const { return cells[std::size_t(gdal_row) * ncols + col]; }
};

// A file that does not open is reported as a failure and gives a raster of 0 columns and rows, so
// a caller has to check before it calls at(). EXPECT is used because ASSERT cannot return a value.
inline gdal_raster open_with_gdal(const std::string& path) {
    gdal_raster r;
    GDALDatasetH ds = GDALOpen(path.c_str(), GA_ReadOnly);
    EXPECT_NE(ds, nullptr) << path;
    if (!ds) return r;
    r.ncols = GDALGetRasterXSize(ds);
    r.nrows = GDALGetRasterYSize(ds);
    GDALGetGeoTransform(ds, r.transform.data());
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    int has = 0;
    // The number alone cannot tell whether the band has a NODATA value; the flag does.
    r.nodata = GDALGetRasterNoDataValue(band, &has);
    r.has_nodata = has != 0;
    r.cells.resize(std::size_t(r.ncols) * r.nrows);
    EXPECT_EQ(GDALRasterIO(band, GF_Read, 0, 0, r.ncols, r.nrows, r.cells.data(), r.ncols, r.nrows,
                           GDT_Float64, 0, 0),
              CE_None);
    GDALClose(ds);
    return r;
}

// Makes a GDAL file through the given driver from cells given north row first.
inline void write_with_gdal(const std::string& driver, const std::string& path, int ncols,
                            int nrows, const std::array<double, 6>& transform, GDALDataType type,
                            const std::vector<double>& cells, double nodata) {
    // Drivers such as AAIGrid only write by copying a finished dataset, so the cells go into one
    // in memory first.
    GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", ncols, nrows, 1, type, nullptr);
    ASSERT_NE(mem, nullptr);
    std::array<double, 6> t = transform;
    GDALSetGeoTransform(mem, t.data());
    GDALRasterBandH band = GDALGetRasterBand(mem, 1);
    GDALSetRasterNoDataValue(band, nodata);
    std::vector<double> copy = cells;
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, ncols, nrows, copy.data(), ncols, nrows,
                           GDT_Float64, 0, 0),
              CE_None);
    // FALSE asks for a copy that need not be exact, so the driver may adapt what its format cannot
    // hold.
    GDALDatasetH out = GDALCreateCopy(GDALGetDriverByName(driver.c_str()), path.c_str(), mem, FALSE,
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(out, nullptr) << driver;
    GDALClose(out);
    GDALClose(mem);
}

// Writes the grid with our writer, the format by the name's ending.
inline int write_ours(const std::string& path, const grid_header& h, const coded_grid& g) {
    // Returns 0 on success and 1 if either opening or writing fails. The opened output is moved
    // into write_grid. An ending that grid_format_of does not know falls back to format 0.
    scripted_platform ui;
    grid_output out;
    if (!show_outcome(ui, open_for_output(path, out))) return 1;
    int format = grid_format_of(path);
    return show_outcome(ui, write_grid(ui, h, std::move(out), g, path, format < 0 ? 0 : format))
               ? 0
               : 1;
}

}  // namespace velmora::testing
