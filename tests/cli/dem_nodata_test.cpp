// The DEM's own empty cells: whatever marks them (an ESRI NODATA_value, a
// Surfer blank, a GeoTIFF's NODATA of any type, an internal mask), the
// commands take them as empty, as they take the cells holding the source
// grid's NODATA: the same bytes as a DEM that marks its holes with that.

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

constexpr int cols = 5;
constexpr int rows = 8;

// Ground falling 10 m per 10 m cell towards the south, rows counted from
// the north; holes in the cone's way, one under the second source.
double ground(int north_row, int c) { return 200.0 - 10.0 * north_row + c; }
bool is_hole(int north_row, int c) {
    return (north_row == 4 && c == 2) || (north_row == 6 && c == 0) || (north_row == 0 && c == 4);
}

std::string esri_header(const std::string& nodata) {
    return "ncols " + std::to_string(cols) + "\nnrows " + std::to_string(rows) +
           "\nxllcorner 2600000\nyllcorner 1200000\ncellsize 10\nNODATA_value " + nodata + "\n";
}

std::string esri_dem(const std::string& nodata) {
    std::string text = esri_header(nodata);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%.1f ", ground(r, c));
            text += is_hole(r, c) ? nodata + " " : cell;
        }
        text += "\n";
    }
    return text;
}

// Surfer rows run from the south; a blank is 1.70141e38.
std::string surfer_dem() {
    std::string text = "DSAA\n5 8\n2600005 2600045\n1200005 1200075\n0 300\n";
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%.1f ", ground(r, c));
            text += is_hole(r, c) ? "1.70141e38 " : cell;
        }
        text += "\n";
    }
    return text;
}

// Two sources on the northern row, the second on a hole of the DEM.
std::string sources(const std::string& nodata = "-9999") {
    std::string text = esri_header(nodata);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) text += r == 0 && (c == 2 || c == 4) ? "1 " : nodata + " ";
        text += "\n";
    }
    return text;
}

// A GeoTIFF DEM of the same lattice, holes holding `hole`; with
// `has_nodata` it names `nodata`, with `masked` an internal mask hides them.
void write_geotiff(const std::string& path, GDALDataType type, double hole, bool has_nodata,
                   double nodata, bool masked = false) {
    GDALAllRegister();
    CPLSetConfigOption("GDAL_TIFF_INTERNAL_MASK", "YES");
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), cols, rows, 1, type, nullptr);
    ASSERT_NE(ds, nullptr);
    double transform[6] = {2600000, 10, 0, 1200080, 0, -10};
    GDALSetGeoTransform(ds, transform);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    if (has_nodata) GDALSetRasterNoDataValue(band, nodata);
    std::vector<double> cells;
    std::vector<unsigned char> mask;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            cells.push_back(is_hole(r, c) ? hole : ground(r, c));
            mask.push_back(is_hole(r, c) ? 0 : 255);
        }
    }
    ASSERT_EQ(
        GDALRasterIO(band, GF_Write, 0, 0, cols, rows, cells.data(), cols, rows, GDT_Float64, 0, 0),
        CE_None);
    if (masked) {
        ASSERT_EQ(GDALCreateDatasetMaskBand(ds, GMF_PER_DATASET), CE_None);
        ASSERT_EQ(GDALRasterIO(GDALGetMaskBand(band), GF_Write, 0, 0, cols, rows, mask.data(), cols,
                               rows, GDT_Byte, 0, 0),
                  CE_None);
    }
    GDALClose(ds);
}

std::string project(const std::string& dem) {
    return "DTM_filename:\t" + dem +
           "\nSource_point_file_name:\tsrc.asc\nOutput_file:\tout.asc\nMethod:\t3\n"
           "Speed_factor:\t1.0\nValue_method:\t0\nAngle_option:\t0\nUse_all_values:\t1\n"
           "Cone_angle:\t30.0\n";
}

// The commands that propagate cones over the DEM, each writing out.asc.
const std::vector<std::vector<std::string>> commands = {
    {"run", "p.prc", "--quiet"},
    {"envelope", "p.prc", "out.asc", "--quiet"},
    {"angles", "p.prc", "out.asc", "--quiet"},
};

std::string output_of(const temp_dir& dir, const std::string& dem,
                      const std::vector<std::string>& command,
                      const std::string& sources = "src.asc") {
    std::string text = project(dem);
    text.replace(text.find("src.asc"), 7, sources);
    dir.write("p.prc", text);
    std::filesystem::remove(dir.file("out.asc"));
    const cli_result r = run_cli(command, dir.path().string());
    EXPECT_EQ(r.code, 0) << dem << " " << command[0] << ": " << r.err;
    return read_bytes(dir.file("out.asc"));
}

// The value of the output at a cell, rows counted from the north.
std::string cell_of(const std::string& esri, int north_row, int c) {
    std::istringstream in(esri);
    std::string line;
    for (int i = 0; i < 6; ++i) std::getline(in, line);
    for (int r = 0; r <= north_row; ++r) std::getline(in, line);
    std::istringstream cells(line);
    std::string value;
    for (int i = 0; i <= c; ++i) cells >> value;
    return value;
}

struct variant {
    const char* dem;
    std::function<void(const std::string&)> write;
};

// The DEMs of ground() with its holes marked in every way a DEM marks them.
std::vector<variant> every_marking(const temp_dir& dir) {
    static const float lowest = std::numeric_limits<float>::lowest();
    static const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"srtm.asc", [&](const std::string& p) { dir.write(p, esri_dem("-32768")); }},
        {"zero.asc", [&](const std::string& p) { dir.write(p, esri_dem("0")); }},
        {"high.asc", [&](const std::string& p) { dir.write(p, esri_dem("32767")); }},
        {"decimal.asc", [&](const std::string& p) { dir.write(p, esri_dem("-9999.123")); }},
        {"float.asc", [&](const std::string& p) { dir.write(p, esri_dem("-3.4e38")); }},
        {"blank.grd", [&](const std::string& p) { dir.write(p, surfer_dem()); }},
        {"int16.tif",
         [&](const std::string& p) { write_geotiff(p, GDT_Int16, -32768, true, -32768); }},
        {"float32.tif",
         [&](const std::string& p) { write_geotiff(p, GDT_Float32, -3.4e38, true, -3.4e38); }},
        {"lowest.tif",
         [&](const std::string& p) { write_geotiff(p, GDT_Float32, lowest, true, lowest); }},
        {"float64.tif",
         [&](const std::string& p) { write_geotiff(p, GDT_Float64, -9999.123, true, -9999.123); }},
        {"double_max.tif",
         [&](const std::string& p) {
             const double m = -std::numeric_limits<double>::max();
             write_geotiff(p, GDT_Float64, m, true, m);
         }},
        {"nan.tif", [&](const std::string& p) { write_geotiff(p, GDT_Float32, nan, true, nan); }},
        {"masked.tif",
         [&](const std::string& p) { write_geotiff(p, GDT_Float32, 555, false, 0, true); }},
        {"masked_nodata.tif",
         [&](const std::string& p) { write_geotiff(p, GDT_Float32, 555, true, -32768, true); }},
    };
}

TEST(DemNodata, EveryWayOfMarkingAHoleGivesTheBytesOfTheSourcesNodata) {
    temp_dir dir;
    dir.write("src.asc", sources());
    dir.write("shared.asc", esri_dem("-9999"));
    const std::vector<variant> variants = every_marking(dir);
    for (const auto& command : commands) {
        const std::string expected = output_of(dir, "shared.asc", command);
        // The holes are not reached; the cells around them are.
        EXPECT_EQ(cell_of(expected, 4, 2), "-9999") << command[0] << "\n" << expected;
        EXPECT_EQ(cell_of(expected, 6, 0), "-9999") << command[0] << "\n" << expected;
        EXPECT_NE(cell_of(expected, 5, 2), "-9999") << command[0] << "\n" << expected;
        for (const variant& v : variants) {
            v.write(dir.file(v.dem));
            EXPECT_EQ(output_of(dir, v.dem, command), expected) << v.dem << ", " << command[0];
        }
    }
}

// The cells of an ESRI grid, north row first, its NODATA given as "empty".
std::vector<std::string> cells_of(const std::string& esri, const std::string& nodata) {
    std::istringstream in(esri);
    std::string line;
    for (int i = 0; i < 6; ++i) std::getline(in, line);
    std::vector<std::string> cells;
    std::string value;
    while (in >> value) cells.push_back(value == nodata ? "empty" : value);
    return cells;
}

// A source grid whose NODATA no float holds, shared by the DEM or not: the
// holes are no ground all the same.
TEST(DemNodata, ASourcesNodataNoFloatHoldsLeavesTheHolesEmpty) {
    temp_dir dir;
    dir.write("src.asc", sources());
    dir.write("decimal_src.asc", sources("-9999.123"));
    dir.write("shared.asc", esri_dem("-9999"));
    dir.write("decimal.asc", esri_dem("-9999.123"));
    for (const auto& command : commands) {
        const std::vector<std::string> expected =
            cells_of(output_of(dir, "shared.asc", command), "-9999");
        ASSERT_EQ(expected.size(), std::size_t(rows * cols)) << command[0];
        for (const char* dem : {"decimal.asc", "shared.asc"}) {
            EXPECT_EQ(cells_of(output_of(dir, dem, command, "decimal_src.asc"), "-9999.123"),
                      expected)
                << dem << ", " << command[0];
        }
    }
}

// The data lines of an ESRI grid, its header left out.
std::string data_of(const std::string& esri) {
    std::size_t at = 0;
    for (int i = 0; i < 6 && at != std::string::npos; ++i) at = esri.find('\n', at + 1);
    return at == std::string::npos ? "" : esri.substr(at + 1);
}

// The other commands that read a DEM: release areas, cliff feet, the
// validation against mapped events and the hillshade of a map.
TEST(DemNodata, ToolsTakeTheHolesAsTheSourcesNodata) {
    temp_dir dir;
    dir.write("src.asc", sources());
    dir.write("shared.asc", esri_dem("-9999"));
    // Observed events: the cells below the first source.
    std::string observed = esri_header("-9999");
    for (int r = 0; r < rows; ++r) observed += r > 1 ? "0 0 1 0 0\n" : "0 0 0 0 0\n";
    dir.write("observed.asc", observed);
    dir.write("result.asc", esri_dem("-9999"));
    // A source area whose foot touches the hole at (4, 2).
    std::string area = esri_header("-9999");
    for (int r = 0; r < rows; ++r)
        area += r == 2 || r == 3 ? "-9999 1 1 1 -9999\n" : "-9999 -9999 -9999 -9999 -9999\n";
    dir.write("area.asc", area);

    struct tool {
        const char* name;
        std::function<std::vector<std::string>(const std::string& dem)> args;
        const char* output;
        bool header_from_dem;  // the output's header is the DEM's (its NODATA)
    };
    const std::vector<tool> tools = {
        {"release",
         [&](const std::string& dem) {
             return std::vector<std::string>{"release",     dir.file(dem), dir.file("o.asc"),
                                             "--min-slope", "30",          "--quiet"};
         },
         "o.asc", true},
        {"cliff",
         [&](const std::string& dem) {
             return std::vector<std::string>{"cliff", dir.file(dem), dir.file("area.asc"),
                                             dir.file("o.asc"), "--quiet"};
         },
         "o.asc", false},
        {"validate",
         [&](const std::string& dem) {
             dir.write("p.prc", project(dem));
             return std::vector<std::string>{
                 "validate", dir.file("p.prc"), "--observed", dir.file("observed.asc"),
                 "--slopes", "25:45:5",         "--out",      dir.file("o.csv"),
                 "--quiet"};
         },
         "o.csv", false},
        {"map",
         [&](const std::string& dem) {
             return std::vector<std::string>{"map",
                                             dir.file("result.asc"),
                                             dir.file("o.png"),
                                             "--dem",
                                             dir.file(dem),
                                             "--title",
                                             "holes",
                                             "--quiet"};
         },
         "o.png", false},
    };
    const std::vector<variant> variants = every_marking(dir);
    for (const tool& t : tools) {
        const auto output = [&](const std::string& dem) {
            std::filesystem::remove(dir.file(t.output));
            const cli_result r = run_cli(t.args(dem));
            EXPECT_EQ(r.code, 0) << t.name << " " << dem << ": " << r.err;
            const std::string bytes = read_bytes(dir.file(t.output));
            return t.header_from_dem ? data_of(bytes) : bytes;
        };
        const std::string expected = output("shared.asc");
        EXPECT_FALSE(expected.empty()) << t.name;
        for (const variant& v : variants) {
            v.write(dir.file(v.dem));
            EXPECT_EQ(output(v.dem), expected) << v.dem << ", " << t.name;
        }
    }
}

}  // namespace
