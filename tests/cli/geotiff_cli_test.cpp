// GeoTIFF through the batch tool: convert between every pair of formats, and
// a project of GeoTIFFs gives what the same project of ESRI grids gives.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "grids/coordinate_system.h"
#include "grids/grid_reading.h"
#include "platform/scripted_platform.h"
#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Drives the batch tool through run_cli on a small sloping DEM and reads the grids it leaves with
// the program's own reader. The tests write ASCII inputs to a temp_dir, let the tool itself make
// the GeoTIFF and .grd files from them, then compare cells, sizes and coordinate systems. Exit
// codes are checked first, because the later checks depend on the files those commands write.
struct read_result {
    bool ok = false;
    grid_header header;
    value_grid values;
};

// The outcome of read_grid goes through show_outcome to a scripted platform and comes back as ok.
// Check ok before relying on header or values.
read_result read(const std::string& path) {
    read_result r;
    scripted_platform ui;
    r.ok = show_outcome(ui, read_grid(ui, r.values, r.header, "", path));
    return r;
}

const std::string lv95_prj = esri_wkt_of(coordinate_system_from("EPSG:2056"));

TEST(GeoTiffCli, ConvertCoversEveryPairOfFormats) {
    const char* const endings[] = {".asc", ".grd", ".tif"};
    for (const char* from : endings)
        for (const char* to : endings) {
            // A fresh folder for each of the nine pairs, so a file left by an earlier pair cannot
            // pass as this one's output.
            temp_dir dir;
            dir.write("dem.asc", plane_dem);
            dir.write("dem.prj", lv95_prj);
            // Different stems keep input and output apart when both endings are equal, as in .asc
            // to .asc.
            const std::string input = dir.file(std::string("in") + from);
            ASSERT_EQ(run_cli({"convert", "-q", dir.file("dem.asc"), input}).code, 0);
            const std::string output = dir.file(std::string("out") + to);
            cli_result r = run_cli({"convert", "-q", input, output});
            SCOPED_TRACE(std::string(from) + " to " + to);
            EXPECT_EQ(r.code, 0) << r.err;
            read_result back = read(output);
            ASSERT_TRUE(back.ok);
            EXPECT_EQ(back.header.ncols, 3);
            EXPECT_EQ(back.header.nrows, 4);
            // Row indices count from the south, so with four rows index 3 is the top one.
            EXPECT_EQ(back.values(3, 0), 130.0f);  // the northern row
            EXPECT_EQ(coordinate_system_name(back.header.coordinate_system),
                      "CH1903+ / LV95 (EPSG:2056)");
        }
}

std::string project(const std::string& dem, const std::string& sources, const std::string& out) {
    return "DTM_filename:\t" + dem + "\r\nSource_point_file_name:\t" + sources +
           "\r\nOutput_file:\t" + out +
           "\r\nMethod:\t3\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t30.0\r\n"
           "Mean_bloc_mass:\t0.0\r\nSpeed_factor:\t1.0\r\nValue_method:\t0\r\n";
}

TEST(GeoTiffCli, AGeoTiffProjectGivesTheValuesOfItsEsriTwin) {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    dir.write("dem.prj", lv95_prj);
    dir.write("src.asc", one_source);
    dir.write("src.prj", lv95_prj);
    for (const char* name : {"dem", "src"})
        ASSERT_EQ(run_cli({"convert", "-q", dir.file(std::string(name) + ".asc"),
                           dir.file(std::string(name) + ".tif")})
                      .code,
                  0);
    cli_result tif = run_cli({"run", dir.write("t.prc", project("dem.tif", "src.tif", "v.tif"))});
    cli_result asc = run_cli({"run", dir.write("a.prc", project("dem.asc", "src.asc", "v.asc"))});
    ASSERT_EQ(tif.code, 0) << tif.err;
    ASSERT_EQ(asc.code, 0) << asc.err;
    read_result t = read(dir.file("v.tif")), a = read(dir.file("v.asc"));
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(coordinate_system_name(t.header.coordinate_system), "CH1903+ / LV95 (EPSG:2056)");
    EXPECT_EQ(coordinate_system_name(a.header.coordinate_system), "CH1903+ / LV95 (EPSG:2056)");
    // The loop indexes both grids with one i, so their sizes must agree first.
    ASSERT_EQ(t.values.size(), a.values.size());
    int reached = 0;
    for (std::size_t i = 0; i < t.values.size(); ++i) {
        // Half of the last decimal is the most that rounding can cost: 12.34 written as 12.3 is
        // off by 0.04.
        EXPECT_NEAR(t.values.data()[i], a.values.data()[i], 0.05) << i;  // one decimal in text
        // Counts cells above 0; without this, two grids that no block reached would agree and
        // pass.
        reached += a.values.data()[i] > 0;
    }
    EXPECT_GT(reached, 0);
}

TEST(GeoTiffCli, CogAndSurferBlanksAreOffUntilAsked) {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    ASSERT_EQ(run_cli({"convert", "-q", dir.file("dem.asc"), dir.file("plain.grd")}).code, 0);
    ASSERT_EQ(
        run_cli({"convert", "-q", "--surfer-blanks", dir.file("dem.asc"), dir.file("blank.grd")})
            .code,
        0);
    // The DEM has no unreached cell: both write the same bytes.
    EXPECT_EQ(read_bytes(dir.file("plain.grd")), read_bytes(dir.file("blank.grd")));
    ASSERT_EQ(run_cli({"convert", "-q", "--cog", dir.file("dem.asc"), dir.file("c.tif")}).code, 0);
    EXPECT_TRUE(read(dir.file("c.tif")).ok);
}

}  // namespace
}  // namespace velmora
