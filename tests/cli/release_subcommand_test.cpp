// velmora-cli release as a user's script runs it: a source grid a run takes
// with the direction of each source, and the refusals.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// Runs the release command over the small plane DEM in a temporary folder and judges it by exit
// code, error text and file bytes. The first test chains two commands through the disk: the grid
// written by release becomes the source grid of a project that run must accept. The second gives
// release bad options, then its own input as output, and expects a message or an untouched file.
// Each test makes its own folder, so neither depends on the other.
TEST(ReleaseSubcommand, WritesAzimuthCodesThatARunTakesAsSourceDirections) {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);  // 45° towards the south
    const cli_result r = run_cli({"release", dir.file("dem.asc"), dir.file("src.asc"),
                                  "--min-slope", "40", "--aspect", "180:10", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Every cell, the edges too, falls south at 45°.
    EXPECT_EQ(read_bytes(dir.file("src.asc")),
              "ncols\t3\r\nnrows\t4\r\nxllcorner\t2600000.\r\nyllcorner\t1200000.\r\n"
              "cellsize\t10.\r\nNODATA_value \t-9999.\r\n180\t180\t180\t\r\n"
              "180\t180\t180\t\r\n180\t180\t180\t\r\n180\t180\t180\t\r\n");
    // The grid names are relative to the project, so it has to lie in the same folder as both
    // grids.
    dir.write("p.prc",
              "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\nOutput_file:\tout.asc"
              "\r\nMethod:\t1\r\nAngle_option:\t2\r\nRange_direction:\t10.0\r\n"
              "Use_all_values:\t1\r\nCone_angle:\t30.0\r\n");
    const cli_result run = run_cli({"run", dir.file("p.prc"), "--quiet"});
    EXPECT_EQ(run.code, 0) << run.err;
    // Facing away from the plane's fall, nothing else is released.
    const cli_result none = run_cli({"release", dir.file("dem.asc"), dir.file("none.asc"),
                                     "--min-slope", "40", "--aspect", "0:60", "-q"});
    ASSERT_EQ(none.code, 0) << none.err;
    // The search covers the header too, but none of its numbers contains 180, so a hit can only be
    // a cell. The range 0:60 reaches from 300 to 60 degrees and leaves out the plane's 180.
    EXPECT_EQ(read_bytes(dir.file("none.asc")).find("180"), std::string::npos);
}

TEST(ReleaseSubcommand, UnsoundLimitsAreRefusedAndNothingIsWritten) {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    struct row {
        std::vector<std::string> options;
        int code;
    };
    // Code 1 is for values that can be read but break a limit, code 2 for a command line that is
    // incomplete. So "90:200" gives 1, while "90" without its second number gives 2, as does
    // leaving out --min-slope.
    const row rows[] = {
        {{"--min-slope", "-5"}, 1},
        {{"--min-slope", "95"}, 1},
        {{"--min-slope", "40", "--max-slope", "30"}, 1},
        {{"--min-slope", "40", "--max-slope", "91"}, 1},
        {{"--min-slope", "40", "--aspect", "90:200"}, 1},
        {{"--min-slope", "40", "--aspect", "90:-1"}, 1},
        {{"--min-slope", "40", "--min-cells", "0"}, 1},
        {{"--min-slope", "40", "--aspect", "90"}, 2},
        {{}, 2},
    };
    for (const row& t : rows) {
        std::vector<std::string> args = {"release", dir.file("dem.asc"), dir.file("out.asc")};
        args.insert(args.end(), t.options.begin(), t.options.end());
        const cli_result r = run_cli(args);
        // back() on an empty vector is undefined, so the row without options needs a label of its
        // own.
        const std::string what = t.options.empty() ? "none" : t.options.back();
        EXPECT_EQ(r.code, t.code) << what;
        EXPECT_FALSE(r.err.empty()) << what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.asc"))) << what;
    }
    // Here the output exists beforehand, so its bytes are compared instead of its absence. The
    // limit of 10 is valid, which leaves the shared path as the reason for the refusal.
    const cli_result same =
        run_cli({"release", dir.file("dem.asc"), dir.file("dem.asc"), "--min-slope", "10"});
    EXPECT_EQ(same.code, 1);
    EXPECT_EQ(read_bytes(dir.file("dem.asc")), plane_dem);
}

}  // namespace
