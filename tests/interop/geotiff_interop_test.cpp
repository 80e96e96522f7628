/*
 * Checks GeoTIFFs in both directions with GDAL as the other side. Files from the program's writer
 * are opened with GDAL and examined for position, system, tiling, compression, type and NODATA;
 * files made by GDAL or built byte by byte go through read_grid, which must either give the same
 * record as a text grid or refuse with the right message. A last case does the same for blanks in
 * a Surfer grid.
 */
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <cstring>
#include <string>

#include "gdal_support.h"
#include "grids/coordinate_system.h"
#include "grids/grid_reading.h"
#include "grids/markers.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using namespace velmora::testing;

// Edges with six decimals, moved in by half a cell to the centres the header holds. EPSG:2056
// gives the writer a system to store.
grid_header swiss_lattice(int ncols, int nrows, double cell) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = ncols;
    h.nrows = nrows;
    h.dx = h.dy = cell;
    h.xmin = 2600000.123456 + cell / 2;
    h.ymin = 1200000.654321 + cell / 2;
    h.xmax = h.xmin + (ncols - 1) * cell;
    h.ymax = h.ymin + (nrows - 1) * cell;
    h.zmin = -1;
    h.zmax = 50;
    h.nodata = -9999;
    h.coordinate_system = coordinate_system_from("EPSG:2056");
    return h;
}

// GDAL returns null for a missing item; as an empty string it simply fails the comparison.
std::string metadata_item(GDALDatasetH ds, const char* key, const char* domain) {
    const char* value = GDALGetMetadataItem(ds, key, domain);
    return value ? value : "";
}

// Gives 0 when no code is found. OSRAutoIdentifyEPSG may add a code to a system that came without
// one; its result is not needed, as the code is asked for next.
int epsg_of(GDALDatasetH ds) {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(GDALGetProjectionRef(ds));
    OSRAutoIdentifyEPSG(srs);
    const char* code = OSRGetAuthorityCode(srs, nullptr);
    const int epsg = code ? std::atoi(code) : 0;
    OSRDestroySpatialReference(srs);
    return epsg;
}

// Relative to the value, but never below 1e-9: about 3e-8 for a cell of 30.70955.
void expect_close(double ours, double gdal, const char* what) {
    EXPECT_LE(std::fabs(ours - gdal), 1e-9 * std::max(1.0, std::fabs(ours))) << what;
}

// Runs plain and cloud-optimised files, each with values and with codes, through the same checks;
// only the expected type, layout and second cell differ.
TEST_F(Gdal, ReadsOurGeoTiffsTiledDeflatedWithTheirSystemTypeAndNodata) {
    for (bool cog : {false, true})
        for (bool codes : {false, true}) {
            temp_dir dir;
            grid_header h = swiss_lattice(300, 200, 30.70955);
            coded_grid g;
            // Selects which of the two arrays the writer takes: codes when set, values otherwise.
            g.ready = codes;
            if (codes) {
                g.codes.resize(200, 300, 7);
                // Cell (0, 0) is the south-west one, so GDAL must find it first in its last line,
                // 199.
                g.codes(0, 0) = -1;
            } else {
                g.values.resize(200, 300, 2.345f);
                g.values(0, 0) = empty_marker;
            }
            scripted_platform ui;
            grid_output out;
            ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("g.tif"), out)));
            grid_write_options options;
            options.cloud_optimised = cog;
            ASSERT_TRUE(show_outcome(
                ui, write_grid(ui, h, std::move(out), g, "g.tif", geotiff_format, options)));

            SCOPED_TRACE(std::string(cog ? "COG " : "GTiff ") + (codes ? "codes" : "values"));
            GDALDatasetH ds = GDALOpen(dir.file("g.tif").c_str(), GA_ReadOnly);
            ASSERT_NE(ds, nullptr);
            double t[6];
            ASSERT_EQ(GDALGetGeoTransform(ds, t), CE_None);
            expect_close(2600000.123456, t[0], "west edge");
            expect_close(30.70955, t[1], "cell width");
            // The north edge is 200 full cells above the south one: 1200000.654321 + 6141.91 =
            // 1206142.564321.
            expect_close(1200000.654321 + 200 * 30.70955, t[3], "north edge");
            expect_close(-30.70955, t[5], "cell height");
            EXPECT_EQ(t[2], 0);
            EXPECT_EQ(t[4], 0);
            EXPECT_EQ(epsg_of(ds), 2056);
            EXPECT_EQ(metadata_item(ds, "COMPRESSION", "IMAGE_STRUCTURE"), "DEFLATE");
            if (cog) {
                EXPECT_EQ(metadata_item(ds, "LAYOUT", "IMAGE_STRUCTURE"), "COG");
            }
            GDALRasterBandH band = GDALGetRasterBand(ds, 1);
            int bx = 0, by = 0;
            // The raster is 300 by 200, so neither a strip of the full width nor one block of the
            // whole image would be square.
            GDALGetBlockSize(band, &bx, &by);
            EXPECT_EQ(bx, by) << "square tiles, not strips of the whole width";
            EXPECT_EQ(GDALGetRasterDataType(band), codes ? GDT_Int32 : GDT_Float32);
            int has = 0;
            EXPECT_EQ(GDALGetRasterNoDataValue(band, &has), -9999);
            EXPECT_TRUE(has);
            double corner[2] = {};  // GDAL's last row is our row 0
            ASSERT_EQ(GDALRasterIO(band, GF_Read, 0, 199, 2, 1, corner, 2, 1, GDT_Float64, 0, 0),
                      CE_None);
            EXPECT_EQ(corner[0], -9999);
            EXPECT_EQ(corner[1], codes ? 7.0 : double(2.345f));  // unrounded
            GDALClose(ds);
        }
}

// The same cells go out as GeoTIFF and as text, and the two headers must agree in each field, not
// just in a chosen few.
TEST_F(Gdal, AGeoTiffAndAnEsriGridOfTheSameLatticeGiveTheSameRecord) {
    const int ncols = 11, nrows = 7;
    const std::array<double, 6> transform{350000, 5, 0, 5200035, 0, -5};
    std::vector<double> cells;
    // The cells are whole numbers from 400 to 476, which text holds exactly, so the grids can be
    // compared without tolerance.
    for (int i = 0; i < ncols * nrows; ++i) cells.push_back(i % 9 == 4 ? -9999 : 400 + i);
    temp_dir dir;
    write_with_gdal("GTiff", dir.file("g.tif"), ncols, nrows, transform, GDT_Float32, cells, -9999);
    write_with_gdal("AAIGrid", dir.file("g.asc"), ncols, nrows, transform, GDT_Float32, cells,
                    -9999);
    scripted_platform ui;
    value_grid tif_values, asc_values;
    grid_header tif, asc;
    ASSERT_TRUE(show_outcome(ui, read_grid(ui, tif_values, tif, "g.tif", dir.file("g.tif"))))
        << ::testing::PrintToString(ui.message_texts());
    ASSERT_TRUE(show_outcome(ui, read_grid(ui, asc_values, asc, "g.asc", dir.file("g.asc"))));
    // The names differ by design; making them equal lets one comparison cover the rest of the
    // record.
    tif.file_name = asc.file_name;
    EXPECT_EQ(tif, asc);
    EXPECT_EQ(tif_values, asc_values);
    EXPECT_EQ(tif.xmin, 350002.5);  // cell centres
    EXPECT_EQ(tif.nodata, -9999);
}

// A TIFF of one band whose first IFD declares width x height 8-bit pixels
// in one strip, and nothing more: what a hostile file can claim.
std::string declared_tiff(std::uint32_t width, std::uint32_t height) {
    // The length is given because the literal contains a zero byte, where a plain string would
    // end.
    std::string b = std::string("II*\0", 4);
    // Both lambdas append the low byte first, the order that the opening II declares.
    auto u16 = [&b](std::uint16_t v) { b += char(v & 255), b += char(v >> 8); };
    auto u32 = [&b, &u16](std::uint32_t v) { u16(v & 65535), u16(v >> 16); };
    // The directory starts at byte 8, straight after this header.
    u32(8);
    const std::uint16_t entries[][3] = {{256, 4, 0}, {257, 4, 0}, {258, 3, 8},
                                        {259, 3, 1}, {262, 3, 1}, {273, 4, 0},
                                        {277, 3, 1}, {278, 4, 0}, {279, 4, 0}};
    // The number of entries, which must match the table above.
    u16(9);
    for (const auto& e : entries) {
        u16(e[0]);
        u16(e[1]);
        u32(1);
        // The zeros in the table are replaced here with sizes and places. A short number written
        // as 32 bits with the low byte first still has its value in the first two bytes, so one
        // call suits both field widths.
        if (e[0] == 256)
            u32(width);
        else if (e[0] == 257 || e[0] == 278)
            u32(height);
        else if (e[0] == 273)
            u32(8 + 2 + 9 * 12 + 4);
        else if (e[0] == 279)
            u32(16);
        else
            u32(e[2]);
    }
    // No further directory follows. The pixel data then starts at 8 + 2 + 9 * 12 + 4 = 122, the
    // offset given above, and is 16 bytes long whatever size was declared.
    u32(0);
    return b + std::string(16, '\0');
}

// Each file has one property the reader refuses. Besides the message, the value grid must stay
// tiny, which shows that no room was made for the declared cells.
TEST_F(Gdal, RefusesRastersItCannotTakeBeforeAllocatingThem) {
    temp_dir dir;
    const std::array<double, 6> north_up{2600000, 10, 0, 1200040, 0, -10};
    // The third number shifts x from row to row, which turns the raster.
    write_with_gdal("GTiff", dir.file("rotated.tif"), 4, 4, {2600000, 10, 0.5, 1200040, 0, -10},
                    GDT_Float32, std::vector<double>(16, 1.0), -9999);
    // A positive row step makes the first line the southern one.
    write_with_gdal("GTiff", dir.file("south_up.tif"), 4, 4, {2600000, 10, 0, 1200000, 0, 10},
                    GDT_Float32, std::vector<double>(16, 1.0), -9999);
    write_with_gdal("GTiff", dir.file("complex.tif"), 4, 4, north_up, GDT_CFloat32,
                    std::vector<double>(16, 1.0), -9999);
    // Made directly because write_with_gdal creates a single band. No pixels are written; the band
    // count alone must be enough.
    GDALDatasetH two = GDALCreate(GDALGetDriverByName("GTiff"), dir.file("bands.tif").c_str(), 4, 4,
                                  2, GDT_Float32, nullptr);
    ASSERT_NE(two, nullptr);
    std::array<double, 6> t = north_up;
    GDALSetGeoTransform(two, t.data());
    GDALClose(two);
    dir.write("huge.tif", declared_tiff(1000000, 1000000));  // 10^12 pixels
    dir.write("inflated.tif", declared_tiff(40000, 40000));  // within the count, not the file

    const std::pair<const char*, const char*> rows[] = {
        {"rotated.tif", "rotated.tif: the raster is rotated (not north-up)!"},
        {"south_up.tif", "south_up.tif: the raster is not north-up"},
        {"complex.tif", "complex.tif: the raster's values are complex numbers!"},
        {"bands.tif", "bands.tif: the raster has 2 bands; only single-band rasters are read!"},
        {"huge.tif", "huge.tif: The grid has too many cells!"},
        {"inflated.tif", "inflated.tif: The file is too small for the number of cells"},
    };
    for (const auto& [name, message] : rows) {
        scripted_platform ui;
        value_grid values;
        grid_header h;
        EXPECT_FALSE(show_outcome(ui, read_grid(ui, values, h, name, dir.file(name)))) << name;
        ASSERT_FALSE(ui.message_texts().empty()) << name;
        // rfind from position 0 tests that the text begins with the message, so the reader may add
        // details after it.
        EXPECT_EQ(ui.message_texts()[0].rfind(message, 0), 0u) << ui.message_texts()[0];
        EXPECT_LE(values.size(), 4u) << name;
    }
}

// With surfer_blanks set, empty cells are written as the blank GDAL itself knows, so it reports
// them as NODATA without being told the header's -9999.
TEST_F(Gdal, TakesOurSurferBlanksAsNodata) {
    temp_dir dir;
    grid_header h = swiss_lattice(3, 2, 10);
    h.coordinate_system.clear();
    coded_grid g;
    g.values.resize(2, 3, 5.0f);
    g.values(1, 2) = empty_marker;
    scripted_platform ui;
    grid_output out;
    ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("b.grd"), out)));
    grid_write_options options;
    options.surfer_blanks = true;
    ASSERT_TRUE(
        show_outcome(ui, write_grid(ui, h, std::move(out), g, "b.grd", surfer_format, options)));
    gdal_raster r = open_with_gdal(dir.file("b.grd"));
    ASSERT_TRUE(r.has_nodata);
    // Both sides are narrowed to float, so digits beyond float precision do not decide.
    EXPECT_EQ(float(r.at(0, 2)), float(r.nodata));  // GDAL's row 0 is the north row
    EXPECT_EQ(r.at(0, 1), 5.0);
}

}  // namespace
}  // namespace velmora
