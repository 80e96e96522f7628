// Values and lattices in metres whatever units the file holds them in: a
// band's scale and offset (decimetres in Int16), elevations in feet, and a
// projected system in feet, read as GDAL's clients mean them.

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <string>
#include <vector>

#include "grids/coordinate_system.h"
#include "grids/grid_reading.h"
#include "grids/markers.h"
#include "grids/metre_units.h"
#include "platform/scripted_platform.h"
#include "read_back.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// The handle and the exported text both come from the C API and have no owner, so the text is
// copied into a std::string before CPLFree, and the system is destroyed by hand.
std::string wkt_of(int epsg) {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, epsg);
    char* text = nullptr;
    OSRExportToWkt(srs, &text);
    std::string wkt = text;
    CPLFree(text);
    OSRDestroySpatialReference(srs);
    return wkt;
}

// What write_raster puts in the file. The defaults give a Float32 raster in metres in EPSG:2056,
// so a case states only what differs. The cases fill the fields by position, so their order
// matters. The north edge 1200020 less two rows of 10 puts the south edge at 1200000.
struct band_choice {
    GDALDataType type = GDT_Float32;
    double scale = 1, offset = 0;
    // While false, scale and offset are not written at all; the feet cases give 1 and 0 only to
    // reach the unit by position.
    bool has_scale = false;
    std::string unit;
    int epsg = 2056;
    double west = 2600000, north = 1200020, cell = 10;
};

// A 2 x 2 raster: raw values 12345, -32768 (its NODATA), 1000, 0.
void write_raster(const std::string& path, const band_choice& b) {
    // These are plain TESTs without a fixture to register the drivers, so it is done before GTiff
    // is looked up. Repeated calls do no harm.
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 2, 2, 1, b.type, nullptr);
    ASSERT_NE(ds, nullptr);
    // West edge, cell width, 0, north edge, 0, and a negative height because GDAL's rows run
    // southwards. These are edges; the header read back holds cell centres.
    double t[6] = {b.west, b.cell, 0, b.north, 0, -b.cell};
    GDALSetGeoTransform(ds, t);
    GDALSetProjection(ds, wkt_of(b.epsg).c_str());
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    // NODATA is a raw number, compared before scale and offset. -32768 is also the lowest Int16,
    // so the same four cells suit both band types.
    GDALSetRasterNoDataValue(band, -32768);
    if (b.has_scale) {
        GDALSetRasterScale(band, b.scale);
        GDALSetRasterOffset(band, b.offset);
    }
    if (!b.unit.empty()) GDALSetRasterUnitType(band, b.unit.c_str());
    // North row first: 12345 and -32768, then 1000 and 0. GDAL converts them from Float64 to the
    // band's type.
    double cells[4] = {12345, -32768, 1000, 0};
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, 2, 2, cells, 2, 2, GDT_Float64, 0, 0), CE_None);
    // Closing writes the file out, so it must come before anything reads the path.
    GDALClose(ds);
}

using testing::read;
using testing::read_back;

// Scale and offset come first, then the unit: in tenths of feet, 12345 * 0.1 = 1234.5 ft, and
// 1234.5 * 0.3048 = 376.2756 m. With an offset of 100, 1000 becomes 1000 * 0.1 + 100 = 200.
TEST(DemUnits, ScaleOffsetAndVerticalFeetGiveMetresAndLeaveNodata) {
    // About 0.3048006 m. The two feet differ by only 2 parts in a million, but 12345 gives
    // 3762.7635 against 3762.756, which a float can tell apart.
    const double us_foot = 1200.0 / 3937.0;
    const struct {
        const char* what;
        band_choice band;
        double first;  // what 12345 becomes
        double third;  // what 1000 becomes
        // The name the header gives the unit it converted from, not the file's spelling ("ft"
        // becomes "foot"). Empty means nothing was converted.
        const char* unit_note;
    } cases[] = {
        {"plain", {}, 12345, 1000, ""},
        {"decimetres", {GDT_Int16, 0.1, 0, true}, 1234.5, 100, ""},
        {"decimetres above 100 m", {GDT_Int16, 0.1, 100, true}, 1334.5, 200, ""},
        {"metres named", {GDT_Float32, 1, 0, false, "m"}, 12345, 1000, ""},
        {"feet", {GDT_Float32, 1, 0, false, "ft"}, 12345 * 0.3048, 304.8, "foot"},
        {"US feet",
         {GDT_Float32, 1, 0, false, "US survey foot"},
         12345 * us_foot,
         1000 * us_foot,
         "US survey foot"},
        {"tenths of feet", {GDT_Int16, 0.1, 0, true, "ft"}, 1234.5 * 0.3048, 100 * 0.3048, "foot"},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        write_raster(dir.file("dem.tif"), c.band);
        const read_back r = read(dir.file("dem.tif"));
        // Row 0 is the southern row: the raw 1000 and 0 lie there.
        EXPECT_EQ(r.values(1, 0), static_cast<float>(c.first)) << c.what;
        // The expected number is worked in double and rounded to float once, and EXPECT_EQ leaves
        // no tolerance for a value rounded differently on the way.
        EXPECT_EQ(r.values(0, 0), static_cast<float>(c.third)) << c.what;
        // The NODATA cell must escape the arithmetic: scaled by 0.1 it would be -3276.8 and no
        // longer match the header's NODATA.
        EXPECT_EQ(r.values(1, 1), cell_nodata(-32768)) << c.what;
        EXPECT_EQ(r.header.nodata, -32768) << c.what;
        EXPECT_EQ(r.header.vertical_unit_converted, c.unit_note) << c.what;
        // EPSG:2056 is in metres, so a vertical unit alone must not touch the lattice.
        EXPECT_EQ(r.header.horizontal_unit_converted, "") << c.what;
    }
}

// The centre of the header's first cell in degrees, through its system.
std::pair<double, double> first_centre_in_degrees(const grid_header& h) {
    OGRSpatialReferenceH from = OSRNewSpatialReference(nullptr);
    OGRSpatialReferenceH to = OSRNewSpatialReference(nullptr);
    // OSRImportFromWkt moves the pointer it is given along the text, so it gets a local one and
    // the header's string stays as it is.
    char* wkt = const_cast<char*>(h.coordinate_system.c_str());
    EXPECT_EQ(OSRImportFromWkt(from, &wkt), OGRERR_NONE);
    OSRImportFromEPSG(to, 4326);
    // EPSG:4326 puts latitude first, and GDAL 3 follows that unless told otherwise. With this
    // order on both systems x is east or longitude and y is north or latitude.
    OSRSetAxisMappingStrategy(from, OAMS_TRADITIONAL_GIS_ORDER);
    OSRSetAxisMappingStrategy(to, OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH t = OCTNewCoordinateTransformation(from, to);
    // The header's minimum is already a cell centre. OCTTransform overwrites both numbers in
    // place.
    double x = h.xmin, y = h.ymin;
    EXPECT_TRUE(OCTTransform(t, 1, &x, &y, nullptr));
    OCTDestroyCoordinateTransformation(t);
    OSRDestroySpatialReference(from);
    OSRDestroySpatialReference(to);
    return {x, y};
}

TEST(DemUnits, AProjectedSystemInFeetGivesItsLatticeInMetresAtTheSamePlace) {
    temp_dir dir;
    // NAD83 / California zone 3 (ftUS): 10 ft cells.
    band_choice b;
    // Two rows of 10 ft below 2000020 put the south edge at 2000000, so the first cell's centre is
    // (6000005, 2000005) in feet.
    b.epsg = 2227;
    b.west = 6000000;
    b.north = 2000020;
    write_raster(dir.file("feet.tif"), b);
    const read_back r = read(dir.file("feet.tif"));
    const double us_foot = 1200.0 / 3937.0;
    EXPECT_EQ(r.header.horizontal_unit_converted, "US survey foot");
    EXPECT_NEAR(r.header.dx, 10 * us_foot, 1e-9);
    EXPECT_NEAR(r.header.dy, 10 * us_foot, 1e-9);
    // 6000005 ft is about 1828805.18 m. Taking the foot as 0.3048 would miss by more than 3 m, far
    // outside the tolerance.
    EXPECT_NEAR(r.header.xmin, 6000005 * us_foot, 1e-6);
    // The system has to change along with the numbers; a header still naming the one in feet would
    // put metre coordinates somewhere else.
    EXPECT_EQ(horizontal_unit_of(r.header.coordinate_system).name, "metre");
    EXPECT_EQ(units_note(r.header),
              "horizontal units US survey foot converted to metres on reading");
    // The same point as the file's own system puts it.
    grid_header in_feet = r.header;
    // Only the system and the minimum corner are set back to feet, as first_centre_in_degrees uses
    // nothing else of the header.
    in_feet.coordinate_system = coordinate_system_from("EPSG:2227");
    in_feet.xmin = 6000005;
    in_feet.ymin = 2000005;
    const auto ours = first_centre_in_degrees(r.header);
    const auto theirs = first_centre_in_degrees(in_feet);
    // 1e-9 of a degree is about a tenth of a millimetre on the ground.
    EXPECT_NEAR(ours.first, theirs.first, 1e-9);
    EXPECT_NEAR(ours.second, theirs.second, 1e-9);
    // A text grid with the system in its .prj reads to the same lattice.
    dir.write("feet.asc",
              "ncols 2\nnrows 2\nxllcorner 6000000\nyllcorner 2000000\ncellsize 10\n"
              "NODATA_value -32768\n12345 -32768\n1000 0\n");
    // The .prj shares the grid's base name. The text grid gives its south-west corner where the
    // TIFF gives the north-west one, yet both describe the same edges: 2000000 + 2 * 10 = 2000020.
    dir.write("feet.prj", esri_wkt_of(coordinate_system_from("EPSG:2227")));
    const read_back text = read(dir.file("feet.asc"));
    EXPECT_EQ(text.header.horizontal_unit_converted, "US survey foot");
    EXPECT_DOUBLE_EQ(text.header.dx, r.header.dx);
    EXPECT_DOUBLE_EQ(text.header.xmin, r.header.xmin);
    EXPECT_DOUBLE_EQ(text.header.ymax, r.header.ymax);
    EXPECT_TRUE(same_coordinate_system(text.header.coordinate_system, r.header.coordinate_system));
}

// Unit names are matched in several spellings and letter cases, and an unknown one counts as
// metres. The note grows with one header: empty, then the vertical unit alone, then both joined
// under a single ending.
TEST(DemUnits, UnitNamesAndNotes) {
    EXPECT_EQ(unit_named("ft").metres, 0.3048);
    EXPECT_EQ(unit_named("Foot").metres, 0.3048);
    EXPECT_EQ(unit_named("ftUS").metres, 1200.0 / 3937.0);
    EXPECT_TRUE(unit_named("metre").is_metre());
    EXPECT_TRUE(unit_named("fathom").is_metre());  // not known: taken as it comes
    grid_header h;
    EXPECT_EQ(units_note(h), "");
    h.vertical_unit_converted = "foot";
    EXPECT_EQ(units_note(h), "elevations in foot converted to metres on reading");
    h.horizontal_unit_converted = "US survey foot";
    EXPECT_EQ(units_note(h),
              "horizontal units US survey foot and elevations in foot converted to metres on "
              "reading");
}

}  // namespace
}  // namespace velmora
