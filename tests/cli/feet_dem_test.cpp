// A DEM in a projected system in feet is run in metres: its lattice
// converted on reading, a source grid without a system taken in the DEM's
// feet, the velocities those of the same DEM written in metres.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "grids/coordinate_system.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

constexpr int cols = 5;
constexpr int rows = 8;

std::string header_lines(const std::string& cellsize) {
    return "ncols 5\nnrows 8\nxllcorner 6000000\nyllcorner 2000000\ncellsize " + cellsize +
           "\nNODATA_value -9999\n";
}

// Ground falling 3 m per row of 10 ft (about 45 degrees) towards the south.
std::string dem_cells() {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) text += std::to_string(100 - 3 * r + c) + " ";
        text += "\n";
    }
    return text;
}

std::string source_cells() {
    std::string text;
    for (int r = 0; r < rows; ++r)
        text += r == 0 ? "-9999 -9999 1 -9999 -9999\n" : "-9999 -9999 -9999 -9999 -9999\n";
    return text;
}

std::string project(const std::string& dem, const std::string& sources, const std::string& out) {
    return "DTM_filename:\t" + dem + "\nSource_point_file_name:\t" + sources + "\nOutput_file:\t" +
           out +
           "\nMethod:\t3\nSpeed_factor:\t1.0\nValue_method:\t0\nAngle_option:\t0\n"
           "Use_all_values:\t1\nCone_angle:\t30.0\n";
}

// The lines of an ESRI grid after its header.
std::string data_of(const std::string& esri) {
    std::istringstream in(esri);
    std::string line, data;
    for (int i = 0; std::getline(in, line); ++i)
        if (i >= 6) data += line + "\n";
    return data;
}

TEST(FeetDem, RunsInMetresWithSourcesInTheDemsFeet) {
    temp_dir dir;
    dir.write("feet.asc", header_lines("10") + dem_cells());
    dir.write("feet.prj", velmora::esri_wkt_of(velmora::coordinate_system_from("EPSG:2227")));
    dir.write("src.asc", header_lines("10") + source_cells());  // no .prj: the DEM's feet
    dir.write("p.prc", project("feet.asc", "src.asc", "out.asc"));
    cli_result r = run_cli({"run", dir.file("p.prc"), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string in_feet = read_bytes(dir.file("out.asc"));

    // The same DEM written again: its lattice in metres, its .prj too.
    r = run_cli({"convert", dir.file("feet.asc"), dir.file("metres.asc"), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string metres = read_bytes(dir.file("metres.asc"));
    EXPECT_NE(metres.find("cellsize\t3.048006096"), std::string::npos) << metres;
    std::istringstream lines(metres);
    std::string header, line;
    for (int i = 0; i < 6 && std::getline(lines, line); ++i) header += line + "\n";
    dir.write("src_m.asc", header + source_cells());
    dir.write("m.prc", project("metres.asc", "src_m.asc", "out_m.asc"));
    r = run_cli({"run", dir.file("m.prc"), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string in_metres = read_bytes(dir.file("out_m.asc"));
    EXPECT_EQ(in_feet, in_metres);
    // The cone of 30 degrees reaches the whole slope below the source.
    EXPECT_EQ(data_of(in_feet).find("-9999\t-9999\t-9999\t-9999\t-9999"), std::string::npos)
        << in_feet;
}

}  // namespace
