// velmora-cli angles as a user's script runs it: the map thresholded at a
// slope against `run` at that slope on the bundled example, the engines and
// thread counts against each other, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

const std::string example = std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/";

// The alpine example as a reach project at the given slope, its result in out.asc.
std::string alpine_project(const temp_dir& dir, const std::string& slope) {
    // The slope is part of both the project's and the output's name, so runs at several slopes can
    // share one directory: "33.0" gives p33.0.prc and out33.0.asc.
    return dir.write("p" + slope + ".prc", "DTM_filename:\t" + example +
                                               "dem.asc\r\nSource_point_file_name:\t" + example +
                                               "sources.asc\r\nOutput_file:\tout" + slope +
                                               ".asc\r\nMethod:\t0\r\nAngle_option:\t0\r\n"
                                               "Use_all_values:\t0\r\nCone_angle:\t" +
                                               slope + "\r\n");
}

// The cells of an ESRI grid, north row first, NODATA as NaN.
std::vector<double> esri_cells(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    double nodata = 0;
    // Reads six pairs of a name and a value and keeps just the NODATA value. A header of another
    // length would shift the cells that follow.
    for (int line = 0; line < 6; ++line) {
        in >> word;
        if (word == "NODATA_value")
            in >> nodata;
        else
            in >> word;
    }
    std::vector<double> cells;
    double v = 0;
    while (in >> v) cells.push_back(v == nodata ? NAN : v);
    return cells;
}

// One map of angles stands against five separate runs: a cell must be reached at a slope exactly
// when its angle is above that slope.
TEST(AnglesSubcommand, ThresholdedMapIsTheRunAtFiveSlopesOnTheExample) {
    temp_dir dir;
    const cli_result made =
        run_cli({"angles", alpine_project(dir, "33.0"), dir.file("angles.asc"), "--quiet"});
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string text = read_bytes(dir.file("angles.asc"));
    EXPECT_NE(text.find("\t90.0000\t"), std::string::npos);  // four decimals
    const std::vector<double> angles = esri_cells(text);
    for (const std::string slope : {"20.0", "27.5", "33.0", "38.5", "45.0"}) {
        ASSERT_EQ(run_cli({"run", alpine_project(dir, slope), "--quiet"}).code, 0) << slope;
        const std::vector<double> reach = esri_cells(read_bytes(dir.file("out" + slope + ".asc")));
        // Fatal on a difference, since the loop below indexes both grids with the same i.
        ASSERT_EQ(reach.size(), angles.size()) << slope;
        const double beta = std::stod(slope);
        int reached = 0;
        int mismatches = 0;
        for (std::size_t i = 0; i < reach.size(); ++i) {
            // NODATA is NaN here, which neither equals 1 nor exceeds beta, so a cell empty in both
            // grids counts as agreement.
            const bool by_run = reach[i] == 1;
            reached += by_run;
            if (by_run == (angles[i] > beta)) continue;
            // The map holds four decimals, so an angle of 33.00004 is written as 33.0000 and no
            // longer exceeds 33. Cells this close to the slope may therefore differ from the run;
            // a reached cell whose angle is NaN fails this test and still counts as a mismatch.
            if (std::fabs(angles[i] - beta) <= 1e-4) continue;
            ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << slope;
        // Two grids with nothing reached would agree as well, so each slope must reach some cell.
        EXPECT_GT(reached, 0) << slope;
    }
}

TEST(AnglesSubcommand, EnginesAndThreadCountsWriteTheSameBytes) {
    temp_dir dir;
    const std::string project = alpine_project(dir, "33.0");
    // The reference engine's file is the yardstick; the lowest angle must be the same in the runs
    // below for the bytes to match.
    ASSERT_EQ(run_cli({"angles", project, dir.file("ref.asc"), "--engine", "reference", "-q",
                       "--min-angle", "25"})
                  .code,
              0);
    const std::string reference = read_bytes(dir.file("ref.asc"));
    for (const std::string threads : {"1", "3", "0"}) {
        const cli_result r = run_cli({"angles", project, dir.file("fast.asc"), "--threads", threads,
                                      "--quiet", "--min-angle", "25"});
        ASSERT_EQ(r.code, 0) << r.err;
        // Compared inside EXPECT_TRUE so that a failure prints the thread count and not two whole
        // grids.
        EXPECT_TRUE(read_bytes(dir.file("fast.asc")) == reference) << threads << " threads";
    }
}

TEST(AnglesSubcommand, RefusesALowestSlopeOutsideTheRangeAndWritesNothing) {
    // The limits 0 and 90 are themselves refused, along with values beyond them.
    for (const std::string bad : {"0", "90", "-5", "120"}) {
        temp_dir dir;
        // The value is joined with = so that -5 stays part of the option and is not an argument of
        // its own. The directory is new for each value, so a file found there could come from this
        // call alone.
        const cli_result r = run_cli(
            {"angles", alpine_project(dir, "33.0"), dir.file("a.asc"), "--min-angle=" + bad});
        EXPECT_EQ(r.code, 1) << bad;
        EXPECT_NE(r.err.find("between 0 and 90"), std::string::npos) << bad << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("a.asc"))) << bad;
    }
}

}  // namespace
