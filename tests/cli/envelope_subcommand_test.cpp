// Runs the built velmora-cli envelope as a user's script would: exit status,
// standard error and standard output, and the bytes of the written file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// The envelope of one_source's cone of 30 degrees over plane_dem, in the
// Surfer format: the cone's surface below the source, the DEM beside it.
constexpr const char* envelope_as_surfer =
    "DSAA\r\n 3  4 \r\n 2600005  2600025 \r\n 1200005  1200035 \r\n-1  130.000106811523 \r\n"
    "111.7\t112.7\t111.7\t\r\n"
    "117.1\t118.5\t117.1\t\r\n"
    "121.8\t124.2\t121.8\t\r\n"
    "130.0\t130.0\t130.0\t\r\n";

// A project folder: the two grids and a velocity project with paths relative to it.
struct project_folder {
    // The folder belongs to the struct, so each test or loop turn that makes a new project_folder
    // starts without the output files of the one before.
    temp_dir dir;
    // The defaults give a project that runs; a test passes its own source grid to make the pair
    // unfit.
    project_folder(const std::string& dem = plane_dem, const std::string& sources = one_source) {
        dir.write("dem.asc", dem);
        dir.write("src.asc", sources);
    }
    // The cone text goes into its field unchecked, so a test can hand over a value the command has
    // to refuse, such as 0. A later call writes p.prc anew in the same folder.
    std::string project(const std::string& cone = "30.0") const {
        return dir.write("p.prc",
                         "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\n"
                         "Output_file:\tout.asc\r\nMethod:\t3\r\nSpeed_factor:\t1.0\r\n"
                         "Value_method:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\n"
                         "Cone_angle:\t" +
                             cone + "\r\n");
    }
};

TEST(EnvelopeSubcommand, WritesTheEnvelopeToOutputAndNotTheProjectsOutput) {
    // All three sets must give the same bytes and the same message, so neither the engine nor the
    // thread count may show in the result, and --quiet must not silence the warning about the
    // frame.
    const std::vector<std::vector<std::string>> options = {
        {},
        {"--engine", "reference"},
        {"--threads", "1", "--quiet"},
    };
    for (const auto& extra : options) {
        project_folder folder;
        std::vector<std::string> args = {"envelope", folder.project(), folder.dir.file("env.grd")};
        args.insert(args.end(), extra.begin(), extra.end());
        // The 7 cells follow from the 3 by 4 lattice. The cone covers the three rows below the
        // source, nine cells; the southern row has 3 on the frame and the two rows above it 2
        // each, 3 + 2 + 2 = 7.
        cli_result r = run_cli(args);
        const std::string what = extra.empty() ? "no option" : extra[0];
        EXPECT_EQ(r.code, 0) << what;
        EXPECT_EQ(r.out, "") << what;
        // The cone runs off the plane's southern and side edges.
        EXPECT_EQ(r.err,
                  "Warning: env.grd: the reach touches the DEM's frame (7 cells reached on the "
                  "outer cells): the runout may continue beyond the DEM\n")
            << what;
        // With cells of 10 m and the source at 130.0, the cell one row below it holds 130 - 10 *
        // tan(30°) = 124.2, and its diagonal neighbours 130 - 14.14 * tan(30°) = 121.8.
        EXPECT_EQ(read_bytes(folder.dir.file("env.grd")), envelope_as_surfer) << what;
        // out.asc is the Output_file of the project; the OUTPUT argument has to replace it, not
        // add to it.
        EXPECT_FALSE(std::filesystem::exists(folder.dir.file("out.asc"))) << what;
    }
}

TEST(EnvelopeSubcommand, OutputIsNamedAsInTheSaveDialog) {
    struct row {
        const char* given;
        const char* written;
        const char* first_line;
    };
    // The extension decides the format: .asc gives an ESRI grid, while .txt keeps its name but
    // holds a Surfer grid, as does a name without extension once .grd is added.
    const row rows[] = {
        {"env", "env.grd", "DSAA\r\n"},  // the dialog's default extension
        {"env.asc", "env.asc", "ncols\t3\r\n"},
        {"env.txt", "env.txt", "DSAA\r\n"},
    };
    for (const row& r : rows) {
        // A name without a folder lands in the folder the tool runs from.
        project_folder folder;
        // The returned path is not needed here: the command runs inside the folder and finds p.prc
        // by its bare name.
        folder.project();
        cli_result result = run_cli({"envelope", "p.prc", r.given}, folder.dir.path().string());
        EXPECT_EQ(result.code, 0) << r.given << result.err;
        const std::string bytes = read_bytes(folder.dir.file(r.written));
        // Only as many bytes as first_line has are compared, its line end included, so the check
        // covers the format and the CRLF but not the cells.
        EXPECT_EQ(bytes.substr(0, std::string(r.first_line).size()), r.first_line) << r.given;
    }
}

TEST(EnvelopeSubcommand, AMessageThatEndsTheCommandExitsWithOne) {
    struct row {
        const char* what;
        std::string sources, cone, output;
    };
    // Four columns against the three of plane_dem, so the two grids cannot cover the same area.
    const std::string wider = esri(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n");
    // Each row spoils one thing and keeps the rest valid, so the failure can come from that alone.
    const row rows[] = {
        {"refused by the fields", one_source, "0", "env.grd"},
        {"not the same area", wider, "30.0", "env.grd"},
        {"output folder missing", one_source, "30.0", "missing/env.grd"},
    };
    for (const row& r : rows) {
        project_folder folder(plane_dem, r.sources);
        cli_result result =
            run_cli({"envelope", folder.project(r.cone), folder.dir.file(r.output)});
        EXPECT_EQ(result.code, 1) << r.what;
        EXPECT_EQ(result.out, "") << r.what;
        EXPECT_NE(result.err, "") << r.what;
        EXPECT_EQ(result.err.back(), '\n') << r.what;
        // A refused command must not leave an output behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(folder.dir.file(r.output))) << r.what;
    }
    // The loop only asks for some message; here the whole of standard error is compared, leading
    // space and spelling included, so a changed wording fails.
    project_folder folder(plane_dem, wider);
    cli_result area = run_cli({"envelope", folder.project(), folder.dir.file("env.grd")});
    EXPECT_EQ(area.err, " Incopatible DTM and source files: not same areas!\n");
}

TEST(EnvelopeSubcommand, WrongUsageExitsWithTwoAndTheUsageText) {
    project_folder folder;
    const std::string project = folder.project();
    const std::string output = folder.dir.file("env.grd");
    // A project file that does not exist counts as wrong usage and exits with 2, unlike a project
    // that is read and then refused, which exits with 1.
    const std::vector<std::vector<std::string>> wrong = {
        {"envelope"},
        {"envelope", project},
        {"envelope", folder.dir.file("none.prc"), output},
        {"envelope", project, output, output},
        {"envelope", project, output, "--engine", "turbo"},
        {"envelope", project, output, "--threads", "-1"},
    };
    for (const auto& args : wrong) {
        cli_result r = run_cli(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: velmora-cli envelope"), std::string::npos) << r.err;
    }
    // The output path is the same throughout the list, so one check after the loop covers every
    // call.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(EnvelopeSubcommand, HelpNamesTheArgumentsAndTheOptions) {
    // Help that was asked for goes to standard output with status 0; the usage text after a wrong
    // call goes to standard error with status 2.
    cli_result r = run_cli({"envelope", "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    for (const char* word : {"PROJECT", "OUTPUT", "--threads", "--engine", "--quiet"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;

    cli_result all = run_cli({"--help"});
    EXPECT_NE(all.out.find("envelope"), std::string::npos);
}

}  // namespace
