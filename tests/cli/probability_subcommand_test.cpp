// velmora-cli probability over a reach-angle map that velmora-cli angles
// wrote: the closed form cell by cell, and the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// The data cells of an ESRI grid, NODATA kept as written.
std::vector<std::string> esri_words(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    for (int line = 0; line < 6; ++line) in >> word >> word;
    std::vector<std::string> cells;
    while (in >> word) cells.push_back(word);
    return cells;
}

// A reach-angle map of one source over the 45° plane, written by the tool.
struct angle_folder {
    temp_dir dir;
    std::string map = dir.file("angles.asc");
    angle_folder() {
        dir.write("dem.asc", esri(3, 4,
                                  "130 130 130\r\n125 120 120\r\n110 111 110\r\n100 100 "
                                  "103\r\n"));
        dir.write("src.asc", one_source);
        const std::string project = dir.write(
            "p.prc",
            "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\nOutput_file:\tout.asc"
            "\r\nMethod:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t30.0\r\n");
        EXPECT_EQ(run_cli({"angles", project, map, "-q"}).code, 0);
    }
};

TEST(ProbabilitySubcommand, NormalAndUniformSlopesGiveTheClosedFormCellByCell) {
    angle_folder f;
    const std::vector<std::string> angles = esri_words(read_bytes(f.map));
    struct row {
        std::vector<std::string> options;
        double (*expected)(double);
    };
    const row rows[] = {
        {{"--mean", "40", "--sd", "5"},
         [](double a) { return 0.5 * (1 + std::erf((a - 40) / 5 / std::sqrt(2.0))); }},
        {{"--range", "30:50"}, [](double a) { return std::clamp((a - 30) / 20, 0.0, 1.0); }},
    };
    for (const row& r : rows) {
        std::vector<std::string> args = {"probability", f.map, f.dir.file("p.asc"), "--quiet"};
        args.insert(args.end(), r.options.begin(), r.options.end());
        const cli_result result = run_cli(args);
        ASSERT_EQ(result.code, 0) << result.err;
        const std::vector<std::string> p = esri_words(read_bytes(f.dir.file("p.asc")));
        ASSERT_EQ(p.size(), angles.size());
        int compared = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (angles[i] == "-9999") {
                EXPECT_EQ(p[i], "-9999") << i;
                continue;
            }
            EXPECT_EQ(p[i].size() - p[i].find('.'), 5u) << p[i];  // four decimals
            EXPECT_NEAR(std::stod(p[i]), r.expected(std::stod(angles[i])), 1e-4) << i;
            ++compared;
        }
        EXPECT_GT(compared, 2) << r.options[0];
    }
}

TEST(ProbabilitySubcommand, UnsoundDistributionsAreRefusedAndNothingIsWritten) {
    angle_folder f;
    struct row {
        std::vector<std::string> options;
        int code;
    };
    const row rows[] = {
        {{"--mean", "95", "--sd", "3"}, 1},
        {{"--mean", "-1", "--sd", "3"}, 1},
        {{"--mean", "33", "--sd", "0"}, 1},
        {{"--mean", "33", "--sd", "-2"}, 1},
        {{"--range", "36:28"}, 1},
        {{"--range", "28:120"}, 1},
        {{"--range", "28"}, 2},
        {{"--range", "a:b"}, 2},
        {{"--mean", "33"}, 2},
        {{}, 2},
        {{"--mean", "33", "--sd", "2", "--range", "1:2"}, 2},
    };
    for (const row& r : rows) {
        std::vector<std::string> args = {"probability", f.map, f.dir.file("p.asc")};
        args.insert(args.end(), r.options.begin(), r.options.end());
        const cli_result result = run_cli(args);
        const std::string what = r.options.empty() ? "no option" : r.options[0] + r.options[1];
        EXPECT_EQ(result.code, r.code) << what;
        EXPECT_FALSE(result.err.empty()) << what;
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("p.asc"))) << what;
    }
    // The map itself as the output, under another spelling.
    const std::string before = read_bytes(f.map);
    const cli_result same = run_cli({"probability", f.map, f.dir.path().string() + "/./angles.asc",
                                     "--mean", "33", "--sd", "2"});
    EXPECT_EQ(same.code, 1);
    EXPECT_NE(same.err.find("input file"), std::string::npos) << same.err;
    EXPECT_EQ(read_bytes(f.map), before);
}

// A grid whose values cannot be cone slopes (a DEM given by mistake) leaves
// every such cell unreached; the run says so instead of passing for an angle
// map with no reach. 0 and 90 are slopes, the NODATA and -1 are no reach.
TEST(ProbabilitySubcommand, ValuesThatAreNoConeSlopeAreCountedInAWarning) {
    struct row {
        std::string cells;
        std::string warned;  // the count the warning gives, empty for none
    };
    const std::vector<row> rows = {
        {"0 90 -1 -9999", ""},
        {"45 90.5 -1 -9999", "1 cells"},
        {"-0.5 45 1702 1023", "3 cells"},
    };
    for (const row& r : rows) {
        temp_dir dir;
        const std::string map = dir.write("m.asc", esri(4, 1, r.cells + "\r\n"));
        const cli_result result =
            run_cli({"probability", map, dir.file("p.asc"), "--mean", "33", "--sd", "2", "-q"});
        EXPECT_EQ(result.code, 0) << r.cells;
        EXPECT_TRUE(std::filesystem::exists(dir.file("p.asc"))) << r.cells;
        if (r.warned.empty()) {
            EXPECT_EQ(result.err.find("Warning: "), std::string::npos) << result.err;
        } else {
            EXPECT_NE(
                result.err.find("Warning: m.asc: " + r.warned + " hold values outside 0 to 90"),
                std::string::npos)
                << r.cells << ": " << result.err;
        }
    }
}

}  // namespace
