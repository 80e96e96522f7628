// The run carries the DEM's coordinate system to its output and refuses a
// DEM and a source grid that lie in different ones.

#include <gtest/gtest.h>

#include <string>

#include "grids/coordinate_system.h"
#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

std::string project_writing(const std::string& output) {
    return "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\nOutput_file:\t" + output +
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

}  // namespace
}  // namespace velmora
