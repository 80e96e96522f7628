// Results that are written but may mislead: the batch tool says so on
// standard error with "Warning: " lines, the exit status stays 0, and the
// report lists the same warnings beside figures that leave the sources apart.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(WarningsSubcommands, ReleaseWithoutAnyCellWritesTheGridAndWarns) {
    temp_dir dir;
    const std::string dem = dir.write("dem.asc", plane_dem);  // 45 degrees everywhere
    const cli_result none =
        run_cli({"release", dem, dir.file("r.asc"), "--min-slope", "60", "--quiet"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.err,
              "Warning: r.asc: no release cell found: no ground of the DEM lies within the slopes "
              "(and aspects) given in areas large enough, so the grid holds no source\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file("r.asc")));
    // Horn's slope needs all eight neighbours: the inner cells of the plane.
    const cli_result some =
        run_cli({"release", dem, dir.file("s.asc"), "--min-slope", "40", "--quiet"});
    EXPECT_EQ(some.code, 0);
    EXPECT_EQ(some.err, "");
}

// A 4 x 3 velocity result by hand over a plane falling to the south, the
// source on the second row from the north reached with its apex lift's
// 0.04 m/s, the runout on the southern row.
struct runout_folder {
    temp_dir dir;
    std::string project;
    runout_folder(const std::string& result =
                      "-9999 -9999 -9999\n-9999 0.04 -9999\n"
                      "-9999 6 -9999\n5 8 7\n") {
        const std::string head =
            "ncols 3\nnrows 4\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n";
        dir.write("dem.asc", head + "40 40 40\n30 30 30\n20 20 20\n10 10 10\n");
        // A DEM in a known system, so that only the reach is warned of.
        std::filesystem::copy_file(
            std::filesystem::path(VELMORA_SOURCE_DIR) / "examples/alpine/dem.prj",
            dir.path() / "dem.prj");
        dir.write("src.asc", head +
                                 "-9999 -9999 -9999\n-9999 0 -9999\n-9999 -9999 -9999\n"
                                 "-9999 -9999 -9999\n");
        dir.write("out.asc", head + result);
        project = dir.write("p.prc",
                            "Comment:\tRunout\nDTM_filename:\tdem.asc\n"
                            "Source_point_file_name:\tsrc.asc\nOutput_file:\tout.asc\nMethod:\t3\n"
                            "Angle_option:\t0\nUse_all_values:\t1\nCone_angle:\t30.0\n"
                            "Mean_bloc_mass:\t0.0\nSpeed_factor:\t1.0\nValue_method:\t0\n");
    }
};

constexpr const char* frame_warning =
    "Warning: out.asc: the reach touches the DEM's frame (3 cells reached on the outer cells): "
    "the runout may continue beyond the DEM";

TEST(WarningsSubcommands, ReportListsTheWarningsAndLeavesTheSourcesApart) {
    runout_folder f;
    const std::string html_path = f.dir.file("r.html");
    const cli_result r = run_cli({"report", f.project, html_path, "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, std::string(frame_warning) + "\n");
    const std::string html = read_bytes(html_path);
    for (const std::string part : {
             "<h2>Warnings</h2>\n<ul>\n<li>" +
                 QString::fromStdString(frame_warning).toHtmlEscaped().toStdString() + "</li>",
             std::string("Cells reached</th><td>4</td>"),  // 6 5 8 7, not the source
             std::string("400 m\u00b2 = 0.04 ha"),
             std::string("Source cells reached</th><td>1 (apart"),
             std::string("Minimum</th><td>5.00 m/s"),  // not the source's 0.04
             std::string("Median</th><td>6.50 m/s"),
             std::string("over the reached cells that are not sources"),
         })
        EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;

    // The map of the same result warns the same; so does a run once, though
    // its report follows it.
    const cli_result map = run_cli({"map", f.project, f.dir.file("m.png"), "--quiet"});
    EXPECT_EQ(map.code, 0);
    EXPECT_EQ(map.err, std::string(frame_warning) + "\n");
}

TEST(WarningsSubcommands, OnlySourcesReachedIsAWarningTooAndATrustedResultHasNone) {
    // Only the source holds a value.
    runout_folder only(
        "-9999 -9999 -9999\n-9999 0.04 -9999\n-9999 -9999 -9999\n"
        "-9999 -9999 -9999\n");
    const cli_result r = run_cli({"report", only.project, only.dir.file("r.html"), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err,
              "Warning: out.asc: no cell beyond the sources is reached: the cone is steeper than "
              "every slope below the sources\n");
    const std::string html = read_bytes(only.dir.file("r.html"));
    EXPECT_NE(html.find("<h2>Warnings</h2>"), std::string::npos);
    EXPECT_NE(html.find("Cells reached</th><td>0</td>"), std::string::npos);
    EXPECT_EQ(html.find("Minimum"), std::string::npos);

    // The runout stops short of the frame: no warning, no section.
    runout_folder inside(
        "-9999 -9999 -9999\n-9999 0.04 -9999\n-9999 6 -9999\n"
        "-9999 -9999 -9999\n");
    const cli_result quiet =
        run_cli({"report", inside.project, inside.dir.file("r.html"), "--quiet"});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(read_bytes(inside.dir.file("r.html")).find("Warning"), std::string::npos);
}

TEST(WarningsSubcommands, ARunWithItsReportWarnsOnce) {
    runout_folder f;
    const cli_result run =
        run_cli({"run", f.project, "--quiet", "--report", f.dir.file("run.html")});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(count_of(run.err, "Warning: "), 1u) << run.err;
    EXPECT_EQ(count_of(run.err, "the DEM's frame"), 1u) << run.err;
    EXPECT_NE(read_bytes(f.dir.file("run.html")).find("<h2>Warnings</h2>"), std::string::npos);
}

// Ten columns by five rows falling to the south from the source (30 m, second
// row) in steps of 10 m. Where the ground stays at 20 m from the third row,
// cones of 30 degrees stop there, far from the frame; the far corner lies at
// -5 m, out of reach, where the envelope holds no value and no ground, and
// below the lowest ground the cones are followed down to (0.1 m below 0).
// Where it goes on falling, they reach the southern row, at 0 m.
struct slope_folder {
    temp_dir dir;
    explicit slope_folder(const std::string& southern_rows) {
        const std::string head =
            "ncols 10\nnrows 5\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n";
        const std::string row40 = "40 40 40 40 40 40 40 40 40 40\n";
        const std::string row30 = "30 30 30 30 30 30 30 30 30 30\n";
        const std::string row20 = "20 20 20 20 20 20 20 20 20 20\n";
        dir.write("dem.asc", head + row40 + row30 + row20 + southern_rows);
        std::filesystem::copy_file(
            std::filesystem::path(VELMORA_SOURCE_DIR) / "examples/alpine/dem.prj",
            dir.path() / "dem.prj");
        const std::string none = "-9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999\n";
        dir.write("src.asc", head + none +
                                 "-9999 -9999 0 -9999 -9999 -9999 -9999 -9999 -9999 -9999\n" +
                                 none + none + none);
        dir.write(
            "p.prc",
            "DTM_filename:\tdem.asc\nSource_point_file_name:\tsrc.asc\nOutput_file:\tout.asc\n"
            "Method:\t0\nAngle_option:\t0\nUse_all_values:\t1\nCone_angle:\t30.0\n");
    }
};

TEST(WarningsSubcommands, EnvelopeAnglesAndFrequencyWarnOfTheFrameAndTheFloorAsARunDoes) {
    const std::vector<std::vector<std::string>> commands = {
        {"run"},
        {"envelope", "r.asc"},
        {"angles", "r.asc", "--min-angle", "30"},
        {"frequency", "r.asc", "--rate", "1", "--range", "30:50"},
    };
    slope_folder stops("20 20 20 20 20 20 20 20 20 20\n20 20 20 20 20 20 20 20 20 -5\n");
    slope_folder falls("10 10 10 10 10 10 10 10 10 10\n0 0 0 0 0 0 0 0 0 0\n");
    const std::string below =
        "Warning: dem.asc: 1 cell lies below -0.1 m, the lowest ground the cones are followed "
        "down to: a runout is not followed below it, and a source there casts no cone\n";
    for (const std::vector<std::string>& command : commands) {
        const std::string output = command.size() > 1 ? "r.asc" : "out.asc";
        for (const slope_folder* f : {&stops, &falls}) {
            std::vector<std::string> args{command[0], f->dir.file("p.prc")};
            for (std::size_t k = 1; k < command.size(); ++k)
                args.push_back(k == 1 ? f->dir.file(command[k]) : command[k]);
            args.push_back("--quiet");
            const cli_result r = run_cli(args);
            ASSERT_EQ(r.code, 0) << command[0] << ": " << r.err;
            EXPECT_EQ(r.err, f == &stops ? below
                                         : "Warning: " + output +
                                               ": the reach touches the DEM's frame (8 cells "
                                               "reached on the outer cells): the runout may "
                                               "continue beyond the DEM\n")
                << command[0];
        }
    }
}

}  // namespace
