// The run carries the DEM's coordinate system to its output and refuses a
// DEM and a source grid that lie in different ones.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "grids/coordinate_system.h"
#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

std::string project_writing(const std::string& output, const std::string& dem = "dem.asc") {
    return "DTM_filename:\t" + dem + "\r\nSource_point_file_name:\tsrc.asc\r\nOutput_file:\t" +
           output +
           "\r\nMethod:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t30.0\r\n";
}

const std::string lv95_prj = esri_wkt_of(coordinate_system_from("EPSG:2056"));

TEST(RunCoordinateSystem, TheOutputsPrjNamesTheDemsSystem) {
    for (const char* output : {"out.asc", "out.grd"}) {
        temp_dir dir;
        dir.write("dem.asc", plane_dem);
        dir.write("dem.prj", lv95_prj);
        dir.write("src.asc", one_source);  // no .prj: it takes the DEM's
        cli_result r = run_cli({"run", dir.write("p.prc", project_writing(output))});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(read_bytes(dir.file("out.prj")), lv95_prj) << output;
    }
}

TEST(RunCoordinateSystem, DifferentSystemsAreRefusedAndNothingIsWritten) {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    dir.write("dem.prj", lv95_prj);
    dir.write("src.asc", one_source);
    dir.write("src.prj", esri_wkt_of(coordinate_system_from("EPSG:21781")));
    cli_result r = run_cli({"run", dir.write("p.prc", project_writing("out.asc"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The DTM and source files are in different coordinate systems: dem.asc "
                         "in CH1903+ / LV95 (EPSG:2056), src.asc in CH1903 / LV03 (EPSG:21781)!"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.asc")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.prj")));
}

// A GeoTIFF whose system carries a datum shift of none (GDAL keeps it for a
// datum it knows no EPSG entry for) and the source grid release made from
// it lie in the same system: the run takes them, whether the source's .prj
// keeps the shift (as release writes it) or dropped it (an ESRI .prj).
TEST(RunCoordinateSystem, AGeoTiffWithAShiftOfNoneAndTheSourcesReleasedFromItAgree) {
    temp_dir dir;
    dir.write("plane.asc", plane_dem);
    const std::string in_dir = "cd " + shell_quoted(dir.path().string()) + " && ";
    ASSERT_EQ(
        std::system((in_dir + "gdal_translate -q -a_srs '+proj=utm +zone=25 +south +ellps=WGS84 "
                              "+towgs84=0,0,0,0,0,0,0 +units=m +no_defs' plane.asc dem.tif")
                        .c_str()),
        0);
    cli_result released =
        run_cli({"release", "--min-slope", "30", dir.file("dem.tif"), dir.file("src.asc")});
    ASSERT_EQ(released.code, 0) << released.err;
    EXPECT_NE(read_bytes(dir.file("src.prj")).find("TOWGS84[0,0,0,0,0,0,0]"), std::string::npos);
    cli_result r = run_cli({"run", dir.write("p.prc", project_writing("out.asc", "dem.tif"))});
    EXPECT_EQ(r.code, 0) << r.err;

    ASSERT_EQ(
        std::system((in_dir + "gdalsrsinfo --single-line -o wkt_esri dem.tif >src.prj").c_str()),
        0);
    EXPECT_EQ(read_bytes(dir.file("src.prj")).find("TOWGS84"), std::string::npos);
    r = run_cli({"run", dir.file("p.prc")});
    EXPECT_EQ(r.code, 0) << r.err;
}

// A .prj that cannot be used is said, not taken as no system at all.
TEST(RunCoordinateSystem, AnUnusablePrjIsRefusedNamingIt) {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    dir.write("dem.prj", "PROJCS[\"cut short\"");
    dir.write("src.asc", one_source);
    cli_result r = run_cli({"run", dir.write("p.prc", project_writing("out.asc"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The coordinate system file " + dir.file("dem.prj") +
                         " describes no coordinate system GDAL knows!"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.asc")));
}

}  // namespace
}  // namespace velmora
