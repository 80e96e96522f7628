// The line-of-sight option of the batch tool, end to end: a ridge between a
// source and a valley, in every output type of run, in envelope and angles.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// Three rows of the same profile, falling 8 m per 10 m cell from 100 m, with a
// ridge at column 4 standing 12 m above the even slope.
std::string ridge_dem() {
    std::string row;
    for (int c = 0; c < 12; ++c) row += std::to_string(c == 4 ? 80 : 100 - 8 * c) + " ";
    return esri(12, 3, row + "\r\n" + row + "\r\n" + row + "\r\n");
}

// One source at the top of the middle row.
std::string ridge_source() {
    const std::string empty =
        "-9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 "
        "-9999\r\n";
    return esri(
        12, 3,
        empty + "1 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999\r\n" + empty);
}

struct ridge_folder {
    temp_dir dir;
    ridge_folder() {
        dir.write("dem.asc", ridge_dem());
        dir.write("src.asc", ridge_source());
    }
    std::string project(int method, const std::string& extra = "") const {
        return dir.write("p.prc",
                         "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\n"
                         "Output_file:\tout.asc\r\nMethod:\t" +
                             std::to_string(method) +
                             "\r\nMean_bloc_mass:\t1000.0\r\nSpeed_factor:\t1.0\r\n"
                             "Value_method:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\n"
                             "Cone_angle:\t30.0\r\n" +
                             extra);
    }
};

// The text of the valley cell, column 8 of the middle row, in an ESRI grid.
std::string valley_of(const std::string& esri_text) {
    std::istringstream in(esri_text);
    std::string word;
    for (int i = 0; i < 12; ++i) in >> word;  // the header
    for (int i = 0; i < 12 + 8 + 1; ++i) in >> word;
    return word;
}

TEST(LineOfSightSubcommands, TheRidgeHidesTheValleyInEveryOutputType) {
    for (const char* command : {"run 0", "run 1", "run 2", "run 3", "envelope", "angles"}) {
        const std::string name(command);
        const bool envelope = name == "envelope";
        const bool to_output = envelope || name == "angles";
        const auto output = [&](const std::vector<std::string>& options,
                                const std::string& project_extra = "") {
            ridge_folder folder;
            const std::string project =
                folder.project(to_output ? 3 : name.back() - '0', project_extra);
            std::vector<std::string> args = {to_output ? name : "run", project};
            if (to_output) args.push_back(folder.dir.file("out.asc"));
            args.insert(args.end(), options.begin(), options.end());
            const cli_result r = run_cli(args);
            EXPECT_EQ(r.code, 0) << name << r.err;
            return read_bytes(folder.dir.file("out.asc"));
        };
        const std::string plain = output({"--quiet"});
        const std::string hidden = envelope ? "36.0" : "-9999";  // the ground, or unreached
        EXPECT_NE(valley_of(plain), hidden) << name;
        for (const char* engine : {"fast", "reference"}) {
            const std::string sight = output({"--quiet", "--line-of-sight", "--engine", engine});
            EXPECT_EQ(valley_of(sight), hidden) << name << engine;
            // Still 2 m of ridge above the line. (Cells beside the row are
            // hidden at no tolerance by the even slope itself: their path
            // runs through cells standing above the foot of the line.)
            EXPECT_EQ(valley_of(output(
                          {"-q", "--line-of-sight", "--los-tolerance", "10", "--engine", engine})),
                      hidden)
                << name << engine;
            // A tolerance taller than the ridge gives the plain run back, cell for cell.
            EXPECT_EQ(
                output({"-q", "--line-of-sight", "--los-tolerance", "12.5", "--engine", engine}),
                plain)
                << name << engine;
        }
        // The project file's keys ask for the same; the command line's
        // tolerance overrides the project's.
        EXPECT_EQ(
            valley_of(output({"-q"}, "Line_of_sight:\t1\r\nLine_of_sight_tolerance:\t10.0\r\n")),
            hidden)
            << name;
        EXPECT_EQ(output({"-q", "--line-of-sight", "--los-tolerance", "12.5"},
                         "Line_of_sight:\t1\r\nLine_of_sight_tolerance:\t0.0\r\n"),
                  plain)
            << name;
    }
}

TEST(LineOfSightSubcommands, AToleranceAloneOrBelowZeroIsWrongUsage) {
    ridge_folder folder;
    const std::string project = folder.project(0);
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--los-tolerance", "3"},
          std::vector<std::string>{"--line-of-sight", "--los-tolerance", "-1"},
          std::vector<std::string>{"--line-of-sight", "--los-tolerance", "high"}}) {
        std::vector<std::string> args = {"run", project};
        args.insert(args.end(), extra.begin(), extra.end());
        const cli_result r = run_cli(args);
        EXPECT_EQ(r.code, 2) << extra.back();
        EXPECT_NE(r.err.find("--los-tolerance"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder.dir.file("out.asc")));
    }
}

}  // namespace
