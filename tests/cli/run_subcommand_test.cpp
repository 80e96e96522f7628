// Runs the built velmora-cli as a user's script would: exit status, standard
// error and standard output, and the bytes of the written file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// The reach of one_source over plane_dem with a cone slope of 30 degrees.
constexpr const char* reach_as_esri =
    "ncols\t3\r\nnrows\t4\r\nxllcorner\t2600000.\r\nyllcorner\t1200000.\r\ncellsize\t10.\r\n"
    "NODATA_value \t-9999.\r\n"
    "-9999 1\t-9999 \r\n1\t1\t1\t\r\n1\t1\t1\t\r\n1\t1\t1\t\r\n";
// That reach runs off the plane's edges, and a run says so.
constexpr const char* reach_warning =
    "Warning: out.asc: the reach touches the DEM's frame (7 cells reached on the outer cells): "
    "the runout may continue beyond the DEM\n";

// A project folder: the two grids and a project with paths relative to it.
struct project_folder {
    temp_dir dir;
    project_folder(const std::string& dem = plane_dem, const std::string& sources = one_source) {
        dir.write("dem.asc", dem);
        dir.write("src.asc", sources);
    }
    std::string project(const std::string& lines, const std::string& name = "p.prc") const {
        return dir.write(name, lines);
    }
};

std::string reach_project(const std::string& cone = "30.0", const std::string& output = "out.asc",
                          const std::string& sources = "src.asc") {
    return "DTM_filename:\tdem.asc\r\nSource_point_file_name:\t" + sources + "\r\nOutput_file:\t" +
           output + "\r\nMethod:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t" +
           cone + "\r\n";
}

TEST(RunSubcommand, RunsTheProjectAndWritesOnlyTheOutputFile) {
    project_folder folder;
    cli_result r = run_cli({"run", folder.project(reach_project())});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    // Standard error is no terminal here: no progress line, the warning alone.
    EXPECT_EQ(r.err, reach_warning);
    EXPECT_EQ(read_bytes(folder.dir.file("out.asc")), reach_as_esri);
}

TEST(RunSubcommand, EveryEngineAndThreadCountWritesTheSameBytes) {
    const std::vector<std::vector<std::string>> options = {
        {"--engine", "reference"},
        {"--engine", "fast", "--threads", "1"},
        {"--threads", "3", "--quiet"},
        {"-q", "--threads", "0"},
    };
    for (const auto& extra : options) {
        project_folder folder;
        std::vector<std::string> args = {"run", folder.project(reach_project())};
        args.insert(args.end(), extra.begin(), extra.end());
        cli_result r = run_cli(args);
        EXPECT_EQ(r.code, 0) << extra[0];
        EXPECT_EQ(r.err, reach_warning);
        EXPECT_EQ(read_bytes(folder.dir.file("out.asc")), reach_as_esri) << extra[0];
    }
}

TEST(RunSubcommand, AMessageThatEndsTheCommandExitsWithOne) {
    struct row {
        const char* what;
        std::string dem, sources, project;
        std::string err;  // the path of the project follows "{p}"
    };
    const std::string wider = esri(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n");
    const row rows[] = {
        {"out of range in the file", plane_dem, one_source,
         "DTM_filename:\tdem.asc\r\nMethod:\t4\r\n",
         "Erreur de lecture: Method option must be set in the range 0-3!{p}\n"},
        {"refused by the fields", plane_dem, one_source, reach_project("0"),
         "Error: \nCone slope negative aut of range (>0-<90)!\n"},
        {"missing DEM", plane_dem, one_source,
         "DTM_filename:\tnone.asc\r\n" + reach_project().substr(reach_project().find("Source")),
         "Error: DTM file does not exists!\n"},
        {"not the same area", plane_dem, wider, reach_project(),
         " Incopatible DTM and source files: not same areas!\n"},
        {"unreadable source grid", plane_dem, "ncols 3\r\n", reach_project(),
         "Invalid number of header lines!\nFile opening error!\n"},
    };
    for (const row& r : rows) {
        project_folder folder(r.dem, r.sources);
        const std::string project = folder.project(r.project);
        cli_result result = run_cli({"run", project});
        std::string expected = r.err;
        if (auto at = expected.find("{p}"); at != std::string::npos)
            expected.replace(at, 3, project);
        EXPECT_EQ(result.code, 1) << r.what;
        EXPECT_EQ(result.err, expected) << r.what;
        EXPECT_EQ(result.out, "") << r.what;
        EXPECT_FALSE(std::filesystem::exists(folder.dir.file("out.asc"))) << r.what;
    }
}

TEST(RunSubcommand, AnOutputThatCannotBeWrittenExitsWithOne) {
    project_folder folder;
    cli_result r = run_cli({"run", folder.project(reach_project("30.0", "missing/out.asc"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err, "");
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists(folder.dir.file("missing")));
}

TEST(RunSubcommand, AMessageOnTheWayStillExitsWithZero) {
    // A source grid whose name has neither ending is tried as Surfer first:
    // its header is refused with a message, then it is read as ESRI.
    project_folder folder;
    folder.dir.write("src.dat", one_source);
    cli_result r = run_cli({"run", folder.project(reach_project("30.0", "out.asc", "src.dat"))});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err, "");
    EXPECT_EQ(read_bytes(folder.dir.file("out.asc")), reach_as_esri);
}

TEST(RunSubcommand, TheConeSlopePassesThroughTheWindowsField) {
    // The field shows one decimal: 33.33 runs as 33.3. A speed factor of 100
    // makes the velocities tell the slopes apart.
    auto velocity_run = [](const std::string& cone) {
        project_folder folder;
        const std::string project =
            "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\nOutput_file:\tv.grd\r\n"
            "Method:\t3\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t" +
            cone + "\r\nSpeed_factor:\t100.0\r\nValue_method:\t0\r\n";
        EXPECT_EQ(run_cli({"run", folder.project(project)}).code, 0) << cone;
        return read_bytes(folder.dir.file("v.grd"));
    };
    const std::string shown = velocity_run("33.3");
    EXPECT_EQ(velocity_run("33.33"), shown);
    EXPECT_NE(velocity_run("33.4"), shown);
}

TEST(RunSubcommand, WrongUsageExitsWithTwoAndTheUsageText) {
    project_folder folder;
    const std::string project = folder.project(reach_project());
    const std::vector<std::vector<std::string>> wrong = {
        {"run"},
        {"run", folder.dir.file("none.prc")},
        {"run", folder.dir.path().string()},
        {"run", project, "--engine", "turbo"},
        {"run", project, "--threads", "-1"},
        {"run", project, "--threads", "many"},
        {"run", project, "--frobnicate"},
        {"run", project, project},
        {"run", project, "--progress=bar"},
        {"run", project, "--progress=lines", "--quiet"},
    };
    for (const auto& args : wrong) {
        cli_result r = run_cli(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: velmora-cli run"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.dir.file("out.asc")));
}

TEST(RunSubcommand, HelpNamesTheProjectAndTheOptions) {
    cli_result r = run_cli({"run", "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    for (const char* word : {"PROJECT", "--threads", "--engine", "--quiet"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// Under a terminal (a pseudo-terminal made by util-linux's script) the
// status text and gauge become one line that rewrites itself; --quiet
// turns it off. Skipped where script is not installed.
TEST(RunSubcommand, AProgressLineOnlyOnATerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script";
    auto under_terminal = [](const std::vector<std::string>& args) {
        temp_dir capture;
        const std::string command = "script -qec " + shell_quoted(cli_command(args)) +
                                    " /dev/null >" + shell_quoted(capture.file("tty")) +
                                    " 2>&1 </dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return read_bytes(capture.file("tty"));
    };
    project_folder folder;
    const std::string project = folder.project(reach_project());
    const std::string shown = under_terminal({"run", project});
    EXPECT_NE(shown.find("\r\033[KRead: dem.asc  0%  0:0"), std::string::npos) << shown;
    EXPECT_EQ(under_terminal({"run", project, "--quiet"}).find("\033[K"), std::string::npos);
    EXPECT_EQ(read_bytes(folder.dir.file("out.asc")), reach_as_esri);
}

// A program that drives the batch tool reads one line per step, whether or
// not the error stream is a terminal, with the messages between them.
TEST(RunSubcommand, ProgressLinesGiveEveryStepOnALineOfItsOwn) {
    project_folder folder;
    cli_result r = run_cli({"run", folder.project(reach_project()), "--progress=lines"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(read_bytes(folder.dir.file("out.asc")), reach_as_esri);
    EXPECT_NE(r.err.find("0\tRead: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\tNb line: "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(r.err.find('\r'), std::string::npos);

    cli_result refused =
        run_cli({"run", folder.project(reach_project("0")), "--progress", "lines"});
    EXPECT_EQ(refused.code, 1);
    const std::size_t last_line = refused.err.rfind('\n', refused.err.size() - 2) + 1;
    EXPECT_EQ(refused.err.substr(last_line).find('\t'), std::string::npos) << refused.err;
}

TEST(RunSubcommand, TheBundledExampleRuns) {
    const std::filesystem::path example =
        std::filesystem::path(VELMORA_SOURCE_DIR) / "examples/alpine";
    temp_dir copy;
    for (const char* name : {"alpine.prc", "dem.asc", "sources.asc"})
        std::filesystem::copy_file(example / name, copy.path() / name);
    std::filesystem::create_directory(copy.path() / "output");

    cli_result r = run_cli({"run", copy.file("alpine.prc")});
    EXPECT_EQ(r.code, 0);
    // The example's runout reaches its southern edge.
    EXPECT_EQ(r.err,
              "Warning: velocity.asc: the reach touches the DEM's frame (386 cells reached on the "
              "outer cells): the runout may continue beyond the DEM\n");
    const std::string result = read_bytes((copy.path() / "output/velocity.asc").string());
    EXPECT_EQ(result.substr(0, 70),
              "ncols\t600\r\nnrows\t600\r\nxllcorner\t2600000.\r\nyllcorner\t1200000.\r\ncellsize");
}

}  // namespace
