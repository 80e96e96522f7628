// A DEM in degrees: every command that measures distances refuses it with a
// message saying how to reproject it, and velmora-cli convert --to-crs
// reprojects it (and its sources) through GDAL's warper so that the run
// takes them.

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "grids/coordinate_system.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

// The sources' header in write_sources repeats these numbers as text, so a change here has to be
// made there too, or the two grids no longer share a lattice.
constexpr int cols = 40;
constexpr int rows = 30;
constexpr double west = 8.0;
// The northern edge of the grid, not the centre of its first row. The southern edge is 46.01 - 30
// * 0.0003 = 46.001.
constexpr double north = 46.01;
constexpr double step = 0.0003;  // degrees, about 23 m by 33 m here

// Ground falling towards the south, linear in the cell indices (row 0 the
// northern row), so that a bilinear resampling of it is exact inside.
double ground(double north_row, double col) { return 2000.0 - 10.0 * north_row + col; }

// Gives the system as WKT, the form GDALSetProjection takes. OGR allocates the exported text and
// leaves it to the caller, so it is copied into the string before CPLFree releases it.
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

// Also registers GDAL's drivers in the test's own process, which the later GDALOpen relies on. The
// ASSERT macros need a void function and leave only this one: the calling test goes on after a
// failure here.
void write_dem(const std::string& path) {
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), cols, rows, 1, GDT_Float32, nullptr);
    ASSERT_NE(ds, nullptr);
    // GDAL's order: western edge, cell width, rotation, northern edge, rotation, cell height. The
    // height is negative because rows run from north to south.
    double t[6] = {west, step, 0, north, 0, -step};
    GDALSetGeoTransform(ds, t);
    GDALSetProjection(ds, wkt_of(4326).c_str());
    // Filled row by row from the north, the order in which GDALRasterIO reads the buffer.
    std::vector<float> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) cells.push_back(static_cast<float>(ground(r, c)));
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, cols, rows, cells.data(), cols,
                           rows, GDT_Float32, 0, 0),
              CE_None);
    // Closing writes out what GDAL still holds in memory; without it the command could read an
    // unfinished file.
    GDALClose(ds);
}

// Sources as an ESRI grid with a .prj in degrees: a row of sources facing south.
void write_sources(const temp_dir& dir) {
    // The corner is the south-western one, so yllcorner is the DEM's southern edge, 46.001, where
    // the GeoTIFF gives its northern edge, 46.01.
    std::string text =
        "ncols 40\nnrows 30\nxllcorner 8\nyllcorner 46.001\ncellsize 0.0003\n"
        "NODATA_value -9999\n";
    for (int r = 0; r < rows; ++r) {
        // Columns 11 to 29 of the fourth row from the north, 19 sources in all, away from every
        // edge of the grid so that reprojecting does not cut them off.
        for (int c = 0; c < cols; ++c) text += r == 3 && c > 10 && c < 30 ? "180 " : "-9999 ";
        text += "\n";
    }
    dir.write("src.asc", text);
    // An ESRI grid has no place for a coordinate system; the .prj of the same base name carries
    // it.
    dir.write("src.prj", velmora::esri_wkt_of(wkt_of(4326)));
}

// The file names stay relative to the folder of p.prc, and the output is out.asc, the name the
// tests look for afterwards.
std::string project(const std::string& dem, const std::string& sources) {
    return "DTM_filename:\t" + dem + "\nSource_point_file_name:\t" + sources +
           "\nOutput_file:\tout.asc\nMethod:\t3\nSpeed_factor:\t1.0\nValue_method:\t0\n"
           "Angle_option:\t0\nUse_all_values:\t1\nCone_angle:\t30.0\n";
}

TEST(GeographicDem, EveryCommandThatMeasuresDistancesRefusesIt) {
    temp_dir dir;
    write_dem(dir.file("geo.tif"));
    write_sources(dir);
    // The same DEM as an ESRI grid with a .prj.
    ASSERT_EQ(run_cli({"convert", dir.file("geo.tif"), dir.file("geo.asc"), "-q"}).code, 0);
    // The GeoTIFF carries its system inside, the ESRI grid in a .prj beside it; the refusal must
    // be the same for both.
    for (const char* dem : {"geo.tif", "geo.asc"}) {
        dir.write("p.prc", project(dem, "src.asc"));
        // The first four reach the DEM through the project file, release and cliff take it as an
        // argument, so both ways of reading it are covered.
        const std::vector<std::vector<std::string>> commands = {
            {"run", dir.file("p.prc")},
            {"envelope", dir.file("p.prc"), dir.file("o.asc")},
            {"angles", dir.file("p.prc"), dir.file("o.asc")},
            {"validate", dir.file("p.prc"), "--observed", dir.file("src.asc")},
            {"release", dir.file(dem), dir.file("o.asc"), "--min-slope", "30"},
            {"cliff", dir.file(dem), dir.file("src.asc"), dir.file("o.asc")},
        };
        // Taken by value, since the list is const and --quiet is added to each command.
        for (std::vector<std::string> command : commands) {
            command.push_back("--quiet");
            const cli_result r = run_cli(command);
            EXPECT_EQ(r.code, 1) << command[0] << " " << dem;
            // The message names the DEM without its folder, and the suggested command is complete.
            // The zone follows from the longitude: (8.006 + 180) / 6 is 31.3, so the 32nd zone,
            // EPSG:32632 on the northern half. Both DEMs lead to geo_utm.tif, since the name is
            // built from the base name.
            EXPECT_NE(r.err.find(std::string(dem) +
                                 ": the DEM's coordinate system WGS 84 (EPSG:4326) is geographic"),
                      std::string::npos)
                << command[0] << ": " << r.err;
            // The zone of the DEM's centre, 8.006° E 46.005° N.
            EXPECT_NE(r.err.find("velmora-cli convert " + std::string(dem) + " geo_utm.tif " +
                                 "--to-crs EPSG:32632"),
                      std::string::npos)
                << r.err;
            // The folder is shared by all commands, so an output left by any of them would also
            // fail the checks of those after it.
            EXPECT_FALSE(std::filesystem::exists(dir.file("out.asc"))) << command[0];
            EXPECT_FALSE(std::filesystem::exists(dir.file("o.asc"))) << command[0];
        }
    }
}

// Where an output cell's centre lies in the DEM's cells: fractional column
// and row of the cell centres (0 the first centre).
struct cell_position {
    double col, row;
};

// Both systems must use the x, y axis order, so that longitude comes back in the first value.
// OCTTransform overwrites lon and lat in place.
cell_position in_dem(OGRCoordinateTransformationH to_degrees, double x, double y) {
    double lon = x, lat = y;
    EXPECT_TRUE(OCTTransform(to_degrees, 1, &lon, &lat, nullptr));
    // Dividing by step counts from the grid's edge; the 0.5 moves the zero to the first centre.
    // Longitude 8.00015 gives 0.5 - 0.5 = 0, the first column.
    return {(lon - west) / step - 0.5, (north - lat) / step - 0.5};
}

TEST(GeographicDem, ConvertReprojectsBilinearOrNearestAndTheRunTakesTheResult) {
    temp_dir dir;
    write_dem(dir.file("geo.tif"));
    write_sources(dir);
    cli_result r = run_cli({"convert", dir.file("geo.tif"), dir.file("bilinear.tif"), "--to-crs",
                            "EPSG:32632", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The same DEM again with the other method, so that the loop below can tell the two apart by
    // their cells.
    r = run_cli({"convert", dir.file("geo.tif"), dir.file("nearest.tif"), "--to-crs", "EPSG:32632",
                 "--resampling", "nearest", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;

    OGRSpatialReferenceH utm = OSRNewSpatialReference(nullptr);
    OGRSpatialReferenceH degrees = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(utm, 32632);
    OSRImportFromEPSG(degrees, 4326);
    // Since GDAL 3 EPSG:4326 follows the authority's order, latitude first; without this setting
    // in_dem would take latitudes for longitudes.
    OSRSetAxisMappingStrategy(utm, OAMS_TRADITIONAL_GIS_ORDER);
    OSRSetAxisMappingStrategy(degrees, OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH to_degrees = OCTNewCoordinateTransformation(utm, degrees);
    for (const char* name : {"bilinear.tif", "nearest.tif"}) {
        GDALDatasetH ds = GDALOpen(dir.file(name).c_str(), GA_ReadOnly);
        ASSERT_NE(ds, nullptr);
        EXPECT_EQ(velmora::coordinate_system_name(GDALGetProjectionRef(ds)),
                  "WGS 84 / UTM zone 32N (EPSG:32632)");
        double t[6] = {};
        GDALGetGeoTransform(ds, t);
        // The cells near the DEM's own in metres (GDAL suggests 27.3 m),
        // square, their corners on multiples of the size.
        EXPECT_EQ(t[1], 27.0) << name;
        EXPECT_EQ(t[5], -27.0) << name;
        // The corners are whole multiples of the cell size, so grids reprojected by separate
        // calls, such as the DEM and its sources, can fall on the same lattice.
        EXPECT_EQ(std::fmod(t[0], 27.0), 0.0) << name;
        EXPECT_EQ(std::fmod(t[3], 27.0), 0.0) << name;
        const int w = GDALGetRasterXSize(ds);
        const int h = GDALGetRasterYSize(ds);
        // The cast comes first so that the product is formed in size_t and not in int.
        std::vector<float> cells(std::size_t(w) * h);
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Read, 0, 0, w, h, cells.data(), w, h,
                               GDT_Float32, 0, 0),
                  CE_None);
        int inside = 0;
        for (int i = 0; i < h; ++i) {
            for (int j = 0; j < w; ++j) {
                // The half cell leads from the corner to the centre: with cells of 27 m the first
                // centre lies 13.5 m east and 13.5 m south of the corner.
                const cell_position p =
                    in_dem(to_degrees, t[0] + (j + 0.5) * t[1], t[3] + (i + 0.5) * t[5]);
                // Near the border the kernel runs out of DEM cells, and the reprojected rectangle
                // has corners outside the DEM, so neither formula holds there. Only positions from
                // 1 to 38 in columns and 1 to 28 in rows are compared.
                if (p.col < 1 || p.row < 1 || p.col > cols - 2 || p.row > rows - 2) continue;
                ++inside;
                const float v = cells[std::size_t(i) * w + j];
                // Turning the literal into a std::string compares the text; two const char
                // pointers would compare addresses.
                if (name == std::string("bilinear.tif")) {
                    // GDAL widens the kernel where the new cells are
                    // coarser; a nearest cell would be up to 5 m off.
                    EXPECT_NEAR(v, ground(p.row, p.col), 0.1) << i << " " << j;
                } else {
                    // Adding 0.5 and taking the floor picks the nearest centre: row 3.2 and column
                    // 11.6 give 3 and 12, so 2000 - 30 + 12 = 1982. The values are whole numbers
                    // that a float holds exactly, so equality can be asked for.
                    EXPECT_EQ(v, ground(std::floor(p.row + 0.5), std::floor(p.col + 0.5)))
                        << i << " " << j;
                }
            }
        }
        // Without this count a grid lying elsewhere would skip every cell in the loop and still
        // pass.
        EXPECT_GT(inside, 500) << name;
        GDALClose(ds);
    }
    OCTDestroyCoordinateTransformation(to_degrees);
    OSRDestroySpatialReference(utm);
    OSRDestroySpatialReference(degrees);

    // The sources in the same system, their codes kept, and the run over both.
    r = run_cli({"convert", dir.file("src.asc"), dir.file("src_utm.asc"), "--to-crs", "EPSG:32632",
                 "--resampling", "nearest", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string sources = read_bytes(dir.file("src_utm.asc"));
    EXPECT_NE(sources.find("180"), std::string::npos);
    // Values that only mixing could produce: 90 is the mean of 180 and 0, and 180 averaged with
    // the NODATA gives (180 - 9999) / 2 = -4909.5, which begins with -4. The tab ties the search
    // to the start of a value, so digits inside another number do not match.
    for (const char* foreign : {"90", "179", "-4"})
        EXPECT_EQ(sources.find(std::string("\t") + foreign), std::string::npos) << foreign;
    dir.write("p.prc", project("bilinear.tif", "src_utm.asc"));
    // The DEM and the sources were reprojected by separate calls; that the run accepts the pair
    // shows that they still fit together.
    r = run_cli({"run", dir.file("p.prc"), "--quiet"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("out.asc")));
}

TEST(GeographicDem, ConvertRefusesWhatCannotBeReprojected) {
    temp_dir dir;
    write_dem(dir.file("geo.tif"));
    // No .prj is written beside it, so nothing tells the command which system the numbers are in.
    dir.write("plain.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\n1 2\n3 4\n");
    // The first two arguments are file names that the loop places in the folder; those after them
    // are passed on as they stand. The last case asks for cells of 1e-9 m: 40 columns of about 23
    // m would become some 9e11, so the size has to be checked before a grid is made.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"plain.asc", "o.asc", "--to-crs", "EPSG:32632"},
         "plain.asc: the grid has no coordinate system"},
        {{"geo.tif", "o.asc", "--to-crs", "EPSG:999999"},
         "geo.tif: \"EPSG:999999\" is no coordinate system GDAL knows!"},
        {{"geo.tif", "o.asc", "--to-crs", "EPSG:32632", "--cell-size", "1e-9"},
         "geo.tif: the reprojected grid would have"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"convert", dir.file(c.args[0]), dir.file(c.args[1])};
        args.insert(args.end(), c.args.begin() + 2, c.args.end());
        args.push_back("--quiet");
        const cli_result r = run_cli(args);
        EXPECT_EQ(r.code, 1) << c.message;
        // Only a part of the message is sought, so the size reported in the last case is left
        // open.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("o.asc"))) << c.message;
    }
    // Wrong usage: a resampling the warper is not given.
    EXPECT_EQ(run_cli({"convert", dir.file("geo.tif"), dir.file("o.asc"), "--to-crs", "EPSG:32632",
                       "--resampling", "cubic"})
                  .code,
              2);
}

// Without --resampling, a grid of source codes (whole numbers from -1 to 360)
// is resampled by nearest neighbour, which keeps its codes, and a warning
// says so; any other grid bilinearly; an asked resampling holds.
TEST(GeographicDem, ConvertResamplesSourceCodesByNearestUnlessAskedOtherwise) {
    // Compared with the whole of standard error although --quiet is given, so the warning must
    // come through and nothing may stand beside it.
    const std::string warning =
        "Warning: g.asc: its values are whole numbers from -1 to 360, as a source grid's: "
        "resampled by nearest neighbour, which keeps them (--resampling bilinear for "
        "elevations)\n";
    // The cases sit on both sides of each limit: -1 and 360 still count as codes, while a single
    // -2, 361 or 45.5 makes the whole grid an ordinary one. The NODATA cells do not count, or
    // -9999 would rule out the first case.
    const struct {
        const char* what;
        const char* cells;  // 2 x 3, the rest NODATA
        std::vector<std::string> options;
        const char* resampling;
        bool warned;
    } cases[] = {
        {"codes from -1 to 360", "-1 0 360\n180 -9999 -9999\n", {}, "nearest", true},
        {"a code above 360", "-1 0 361\n180 -9999 -9999\n", {}, "bilinear", false},
        {"a value below -1", "-2 0 360\n180 -9999 -9999\n", {}, "bilinear", false},
        {"a direction with decimals", "45.5 0 360\n180 -9999 -9999\n", {}, "bilinear", false},
        {"codes, bilinear asked",
         "-1 0 360\n180 -9999 -9999\n",
         {"--resampling", "bilinear"},
         "bilinear",
         false},
        {"elevations, nearest asked",
         "1200.5 1210 1220\n1230 1240 1250\n",
         {"--resampling", "nearest"},
         "nearest",
         false},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        dir.write("g.asc",
                  std::string("ncols 3\nnrows 2\nxllcorner 8\nyllcorner 46\ncellsize 0.0003\n"
                              "NODATA_value -9999\n") +
                      c.cells);
        // Named after g.asc so that it is taken as that grid's system; without one, convert
        // refuses the grid.
        dir.write("g.prj", velmora::esri_wkt_of(wkt_of(4326)));
        std::vector<std::string> args = {"convert",  dir.file("g.asc"), dir.file("u.asc"),
                                         "--to-crs", "EPSG:32632",      "--quiet"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const cli_result r = run_cli(args);
        ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
        // An empty string is expected where no warning is due, so any other message fails too.
        EXPECT_EQ(r.err, c.warned ? warning : std::string()) << c.what;
        // The method is read from the metadata that convert leaves in the .aux.xml beside the
        // output, so the test need not infer it from resampled values, which could agree by chance
        // on so small a grid.
        EXPECT_NE(read_bytes(dir.file("u.asc.aux.xml"))
                      .find(std::string("<MDI key=\"RESAMPLING\">") + c.resampling + "</MDI>"),
                  std::string::npos)
            << c.what;
    }
}

}  // namespace
