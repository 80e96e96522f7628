// Every grid a command writes records how it was made; map and report read
// the records back, label the result with them and say when the project or
// its inputs have moved on; probability refuses an angle map whose floor
// cuts its distribution.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "grids/grid_metadata.h"
#include "platform/file_checksum.h"
#include "project/provenance.h"
#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

using velmora::grid_metadata;

// The cone slope is the only part that varies, so two projects made here differ in one parameter
// and a warning about a stale result has a single possible cause. It is passed as text because the
// file is to hold it as spelled.
std::string project_text(const std::string& cone) {
    return "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\nOutput_file:\tout.asc\r\n"
           "Method:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t" +
           cone + "\r\n";
}

struct run_folder {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the project below is written through dir.
    temp_dir dir;
    std::string project = dir.write("p.prc", project_text("30.0"));
    run_folder() {
        dir.write("dem.asc", plane_dem);
        dir.write("src.asc", one_source);
    }
    // Takes the name of the grid and not of its side file, so the same call serves a text grid and
    // a GeoTIFF. An error is recorded as a failure, and the records are returned as far as they
    // were filled.
    grid_metadata records_of(const std::string& name) const {
        grid_metadata records;
        std::string error;
        EXPECT_TRUE(velmora::read_grid_metadata(dir.file(name), records, error)) << error;
        return records;
    }
    // A key that is absent comes back as "(none)", which lets a test assert absence with the same
    // comparison as a value. The file is read again at each call, so the answer reflects its
    // present state.
    std::string value(const std::string& grid, const std::string& key) const {
        const grid_metadata records = records_of(grid);
        const std::string* v = velmora::record_value(records, key);
        return v == nullptr ? "(none)" : *v;
    }
};

TEST(ProvenanceSubcommands, ARunRecordsItsParametersAndInputsBesideTheGrid) {
    run_folder f;
    ASSERT_EQ(run_cli({"run", f.project, "--quiet"}).code, 0);
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("out.asc.aux.xml")));
    EXPECT_EQ(f.value("out.asc", "COMMAND"), "run");
    // The project says 30.0 and the record 30: the number is recorded, not its spelling in the
    // project file.
    EXPECT_EQ(f.value("out.asc", "CONE_SLOPE"), "30");
    EXPECT_EQ(f.value("out.asc", "OUTPUT_TYPE"), "0");
    EXPECT_EQ(f.value("out.asc", "INPUT.DEM.NAME"), "dem.asc");
    EXPECT_EQ(f.value("out.asc", "INPUT.DEM.BYTES"), std::to_string(plane_dem.size()));
    EXPECT_EQ(f.value("out.asc", "INPUT.SOURCES.NAME"), "src.asc");
    // Only the length is checked here, 32 bytes as 64 hexadecimal digits. The digest itself is
    // compared with the file's in expect_made_now_from.
    EXPECT_EQ(f.value("out.asc", "INPUT.SOURCES.SHA256").size(), 64u);
}

TEST(ProvenanceSubcommands, AStaleProjectIsWarnedOfAndTheResultKeepsItsOwnParameters) {
    run_folder f;
    ASSERT_EQ(run_cli({"run", f.project, "--quiet"}).code, 0);
    // The DEM has 3 x 4 cells, 10 of them on the frame, and the cone reaches 7 of those. The
    // message stays the same throughout the test because the grid out.asc is never made again.
    const std::string frame =
        "Warning: out.asc: the reach touches the DEM's frame (7 cells reached on the outer "
        "cells): the runout may continue beyond the DEM\n";
    const std::string unknown =
        "Warning: dem.asc: coordinate system unknown: cells taken as metres\n";

    // Mapped as made: nothing stale.
    cli_result fresh = run_cli({"map", f.project, f.dir.file("m.png"), "--quiet"});
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    // The error output is compared whole, so an extra warning fails the test as surely as a
    // missing one. Its order is fixed too: the coordinate system, then what is stale, then the
    // frame.
    EXPECT_EQ(fresh.err, unknown + frame);

    // The project now says 40 degrees.
    f.dir.write("p.prc", project_text("40.0"));
    const std::string stale =
        "Warning: out.asc: this result was made with a cone slope of 30\u00b0; the project now "
        "says 40\u00b0\n";
    cli_result map = run_cli({"map", f.project, f.dir.file("m.png"), "--quiet"});
    ASSERT_EQ(map.code, 0) << map.err;
    // A stale result is a warning and no error: the exit code stays 0 and the map is still drawn.
    EXPECT_EQ(map.err, unknown + stale + frame);
    cli_result report = run_cli({"report", f.project, f.dir.file("r.html"), "--quiet"});
    ASSERT_EQ(report.code, 0) << report.err;
    EXPECT_EQ(report.err, unknown + stale + frame);
    const std::string html = read_bytes(f.dir.file("r.html"));
    EXPECT_NE(html.find("Cone slope</th><td>30.00\u00b0"), std::string::npos);
    // The report must describe the grid as it was made, with the recorded 30 and not the project's
    // present 40. The warning writes the new slope without decimals, so finding "40" in it on the
    // next line does not clash with the absence of "40.00" here.
    EXPECT_EQ(html.find("40.00\u00b0"), std::string::npos);
    EXPECT_NE(html.find("the project now says 40"), std::string::npos);
    EXPECT_NE(html.find("dem.asc</td><td>3 \u00d7 4</td><td>10.000 m</td><td>coordinate system "
                        "unknown: cells taken as metres</td>"),
              std::string::npos);

    // The DEM edited in place: its checksum no longer matches.
    f.dir.write("p.prc", project_text("30.0"));
    std::string edited = plane_dem;
    // The new text has the same 11 characters as the old, so the size of the file does not change
    // and only the checksum can tell the two apart.
    edited.replace(edited.find("100 100 100"), 11, "100 100 101");
    f.dir.write("dem.asc", edited);
    cli_result changed = run_cli({"map", f.project, f.dir.file("m.png"), "--quiet"});
    ASSERT_EQ(changed.code, 0) << changed.err;
    // With the project back at 30 degrees the warning about the slope is gone, and the one about
    // the DEM takes its place between the other two.
    EXPECT_EQ(changed.err, unknown +
                               "Warning: out.asc: the DEM dem.asc has changed since this result "
                               "was made (its SHA-256 is not the one recorded)\n" +
                               frame);
}

TEST(ProvenanceSubcommands, ProbabilityRefusesAnAngleMapWhoseFloorCutsTheDistribution) {
    run_folder f;
    const cli_result angles =
        run_cli({"angles", f.project, f.dir.file("ang.asc"), "--min-angle", "20", "--quiet"});
    ASSERT_EQ(angles.code, 0) << angles.err;
    EXPECT_EQ(f.value("ang.asc", "COMMAND"), "angles");
    EXPECT_EQ(f.value("ang.asc", "ANGLE_FLOOR"), "20");
    // The project does give a cone angle of 30, but an angle map is not made for one slope, so
    // recording it would mislead a later reader.
    EXPECT_EQ(f.value("ang.asc", "CONE_SLOPE"), "(none)");

    // The floor of 20 lies 0.4 standard deviations below the mean of 22, and a normal distribution
    // has 34.5 % of its weight below that point. The 2 degrees advised in the message are 22 less
    // four times 5.
    const cli_result cut = run_cli({"probability", f.dir.file("ang.asc"), f.dir.file("p.asc"),
                                    "--mean", "22", "--sd", "5", "--quiet"});
    EXPECT_EQ(cut.code, 1);
    EXPECT_EQ(cut.err,
              "ang.asc: the angle map starts at a cone slope of 20\u00b0, but 34.5 % of the "
              "distribution lies below it; make the angle map from 2\u00b0 (velmora-cli angles "
              "--min-angle 2)\n");
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("p.asc")));

    // Here the floor is more than six standard deviations below the mean, (20 - 40) / 3 = -6.7, so
    // practically nothing is cut off and the same angle map is accepted.
    const cli_result above = run_cli({"probability", f.dir.file("ang.asc"), f.dir.file("p.asc"),
                                      "--mean", "40", "--sd", "3", "--quiet"});
    ASSERT_EQ(above.code, 0) << above.err;
    EXPECT_EQ(f.value("p.asc", "COMMAND"), "probability");
    EXPECT_EQ(f.value("p.asc", "DISTRIBUTION"), "normal");
    EXPECT_EQ(f.value("p.asc", "MEAN"), "40");
    // The floor is carried over from the angle map, so the probability grid still tells where its
    // angles began.
    EXPECT_EQ(f.value("p.asc", "ANGLE_FLOOR"), "20");
    EXPECT_EQ(f.value("p.asc", "INPUT.ANGLE_MAP.NAME"), "ang.asc");

    // A map made before maps recorded their floor is taken as it stands.
    std::filesystem::remove(f.dir.file("ang.asc.aux.xml"));
    // Without its side file the map has no floor to compare with, and the very distribution
    // refused above now passes. The removal has to come last, as the earlier steps need the
    // record.
    EXPECT_EQ(run_cli({"probability", f.dir.file("ang.asc"), f.dir.file("q.asc"), "--mean", "22",
                       "--sd", "5", "--quiet"})
                  .code,
              0);
}

TEST(ProvenanceSubcommands, ReleaseRecordsItsThresholds) {
    run_folder f;
    // Neither a greatest slope nor a least number of cells is given, yet both are expected among
    // the records, as 90 and 1: defaults are written down too. The aspect option splits into a
    // direction of 180 and a half width of 30.
    ASSERT_EQ(run_cli({"release", f.dir.file("dem.asc"), f.dir.file("r.asc"), "--min-slope", "40",
                       "--aspect", "180:30", "--quiet"})
                  .code,
              0);
    EXPECT_EQ(f.value("r.asc", "COMMAND"), "release");
    EXPECT_EQ(f.value("r.asc", "MIN_SLOPE"), "40");
    EXPECT_EQ(f.value("r.asc", "MAX_SLOPE"), "90");
    EXPECT_EQ(f.value("r.asc", "ASPECT"), "180");
    EXPECT_EQ(f.value("r.asc", "HALF_WIDTH"), "30");
    EXPECT_EQ(f.value("r.asc", "MIN_CELLS"), "1");
    EXPECT_EQ(f.value("r.asc", "INPUT.DEM.NAME"), "dem.asc");
}

// The records every result carries, whichever command made it.
void expect_made_now_from(const run_folder& f, const std::string& grid, const std::string& command,
                          const std::string& role, const std::string& input) {
    const grid_metadata records = f.records_of(grid);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the version itself open.
    EXPECT_EQ(f.value(grid, "VERSION").rfind("VELMORA ", 0), 0u) << grid;
    const std::string made = f.value(grid, "MADE_UTC");
    // The form is YYYY-MM-DDThh:mm:ssZ: ten characters of date, the T at index 10 and the Z as the
    // twentieth character. The length is tested first, so a missing record, which reads "(none)",
    // fails without the index being used.
    EXPECT_TRUE(made.size() == 20 && made[10] == 'T' && made.back() == 'Z') << grid << " " << made;
    int commands = 0;
    // Counted by hand because a lookup by key yields a single value and would hide a second entry,
    // such as one taken over from the grid this one was made from.
    for (const auto& item : records) commands += item.key == "COMMAND";
    EXPECT_EQ(commands, 1) << grid;
    EXPECT_EQ(f.value(grid, "COMMAND"), command) << grid;
    EXPECT_EQ(f.value(grid, "INPUT." + role + ".NAME"), input) << grid;
    std::string digest;
    std::string error;
    // The digest is computed from the input as it stands now, so a test must not change the file
    // between the command and this check. A failure here leaves only this helper; the calling test
    // goes on.
    ASSERT_TRUE(velmora::sha256_of_file(f.dir.file(input), digest, error)) << error;
    EXPECT_EQ(f.value(grid, "INPUT." + role + ".SHA256"), digest) << grid;
}

TEST(ProvenanceSubcommands, FrequencyAndHazardRecordHowTheyWereMadeAsARunDoes) {
    run_folder f;
    // Replaces the project written by the folder, adding the block mass and the speed factor that
    // project_text leaves out.
    f.dir.write("p.prc", project_text("30.0") + "Mean_bloc_mass:\t1000\r\nSpeed_factor:\t1\r\n");
    const cli_result frequency =
        run_cli({"frequency", f.project, f.dir.file("f.asc"), "--rate", "0.5", "--mean", "40",
                 "--sd", "5", "--energy", "30", "--energy", "100", "--energy", "300", "--quiet"});
    ASSERT_EQ(frequency.code, 0) << frequency.err;
    expect_made_now_from(f, "f.asc", "frequency", "DEM", "dem.asc");
    expect_made_now_from(f, "f.asc", "frequency", "SOURCES", "src.asc");
    EXPECT_EQ(f.value("f.asc", "SOURCE_CELLS"), "1");
    EXPECT_EQ(f.value("f.asc", "CONE_SLOPE"), "(none)");  // the slopes are drawn
    EXPECT_EQ(f.value("f.asc", "release_rate"), "0.5");

    // Only f.asc is named on the command line. The grids for the single energies are found from
    // it, as the record of f_300kJ.asc below shows.
    const cli_result hazard = run_cli({"hazard", f.dir.file("f.asc"), f.dir.file("h.asc"), "-q"});
    ASSERT_EQ(hazard.code, 0) << hazard.err;
    expect_made_now_from(f, "h.asc", "hazard", "FREQUENCY", "f.asc");
    expect_made_now_from(f, "h.asc", "hazard", "FREQUENCY_300KJ", "f_300kJ.asc");
    // What the frequency was made from stays the frequency's own record.
    EXPECT_EQ(f.value("h.asc", "INPUT.DEM.NAME"), "(none)");
    // Parameters of the frequency pass on to the hazard grid while its inputs do not: the rate and
    // the mean slope are repeated here, but the DEM is to be looked up in the records of f.asc.
    EXPECT_EQ(f.value("h.asc", "release_rate"), "0.5");
    EXPECT_EQ(f.value("h.asc", "slope_mean"), "40");
}

TEST(ProvenanceSubcommands, EveryToolOverFilesRecordsHowItsGridWasMade) {
    struct tool {
        std::vector<std::string> args;  // file names in the folder, then options
        // How many of the words after the command are files. They come first, inputs and output
        // alike, and are turned into paths in the folder; what follows is passed on as it is.
        std::size_t files;
        std::string output;
        std::vector<std::pair<std::string, std::string>> inputs;  // role, name
        grid_metadata parameters;
    };
    // The plain conversion and the one to another system are separate rows, because only the
    // second has parameters to record. Its cell size of 10 is expected although no option gives
    // it.
    const std::vector<tool> tools = {
        {{"border", "src.asc", "b.asc"}, 2, "b.asc", {{"SOURCES", "src.asc"}}, {}},
        {{"cliff", "dem.asc", "src.asc", "c.tif"},
         3,
         "c.tif",
         {{"DEM", "dem.asc"}, {"SOURCES", "src.asc"}},
         {}},
        {{"cutoff", "dem.asc", "k.asc", "--below", "115", "--value", "0", "--keep-nodata"},
         2,
         "k.asc",
         {{"GRID", "dem.asc"}},
         {{"CUT_BELOW", "115"}, {"NEW_VALUE", "0"}, {"KEEP_NODATA", "1"}}},
        {{"convert", "dem.asc", "d.tif"}, 2, "d.tif", {{"GRID", "dem.asc"}}, {}},
        {{"convert", "dem.asc", "u.asc", "--to-crs", "EPSG:32632", "--resampling", "nearest"},
         2,
         "u.asc",
         {{"GRID", "dem.asc"}},
         {{"TARGET_SYSTEM", "EPSG:32632"}, {"RESAMPLING", "nearest"}, {"CELL_SIZE", "10"}}},
    };
    for (const tool& t : tools) {
        // A fresh folder for each tool keeps the grids and side files of one row from being taken
        // for those of the next.
        run_folder f;
        std::filesystem::copy_file(
            std::filesystem::path(VELMORA_SOURCE_DIR) / "examples/alpine/dem.prj",
            f.dir.path() / "dem.prj");
        std::vector<std::string> args{t.args[0]};
        // Word 0 is the command and is already in place. For cutoff, with two files, words 1 and 2
        // become paths and "--below" at 3 stays as written.
        for (std::size_t k = 1; k < t.args.size(); ++k)
            args.push_back(k < t.files + 1 ? f.dir.file(t.args[k]) : t.args[k]);
        args.push_back("--quiet");
        const cli_result r = run_cli(args);
        ASSERT_EQ(r.code, 0) << t.args[0] << ": " << r.err;
        for (const auto& [role, name] : t.inputs)
            expect_made_now_from(f, t.output, t.args[0], role, name);
        for (const auto& item : t.parameters)
            EXPECT_EQ(f.value(t.output, item.key), item.value) << t.output << " " << item.key;
        // A tool without parameters must not claim a target system, which matters most for the
        // plain conversion, the same command as the row that does record one.
        if (t.parameters.empty()) EXPECT_EQ(f.value(t.output, "TARGET_SYSTEM"), "(none)");
        // A GeoTIFF holds its records; a text grid has them beside it.
        EXPECT_EQ(std::filesystem::exists(f.dir.file(t.output + ".aux.xml")),
                  t.output.ends_with(".asc"))
            << t.output;
    }
}

// GDAL's own tool makes the grids of a system in US survey feet.
TEST(ProvenanceSubcommands, TheReportSaysWhichInputsWereConvertedFromFeet) {
    // The shell's own lookup decides whether the tool is there, so a machine without it skips the
    // test and does not fail it.
    if (std::system("command -v gdal_translate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gdal_translate";
    temp_dir dir;
    const std::string head =
        "ncols 3\nnrows 3\nxllcorner 6000000\nyllcorner 2000000\ncellsize 10\n"
        "NODATA_value -9999\n";
    // The result grid is written by hand and no run is made: the report only reads the three
    // files.
    const std::pair<const char*, std::string> grids[] = {
        {"dem", head + "30 30 30\n20 20 20\n10 10 10\n"},
        {"src", head + "-9999 0 -9999\n-9999 -9999 -9999\n-9999 -9999 -9999\n"},
        {"out", head + "-9999 1 -9999\n1 1 1\n-9999 1 -9999\n"},
    };
    for (const auto& [name, text] : grids) {
        const std::string asc = dir.write(std::string(name) + ".asc", text);
        // The option -a_srs attaches the system and leaves numbers as they are, so the cell size
        // of 10 now means feet, about 3.05 m.
        const std::string command = "gdal_translate -q -a_srs EPSG:2227 " + shell_quoted(asc) +
                                    " " + shell_quoted(dir.file(std::string(name) + ".tif"));
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::string project = dir.write(
        "p.prc",
        "DTM_filename:\tdem.tif\nSource_point_file_name:\tsrc.tif\nOutput_file:\tout.tif\n"
        "Method:\t0\nAngle_option:\t0\nUse_all_values:\t1\nCone_angle:\t30.0\n");
    const cli_result r = run_cli({"report", project, dir.file("r.html"), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string html = read_bytes(dir.file("r.html"));
    // Each of the three grids needs a paragraph of its own; the opening tag in the search text
    // ties the file name to the start of one.
    for (const char* name : {"dem.tif", "src.tif", "out.tif"})
        EXPECT_NE(html.find(std::string("<p>") + name +
                            ": horizontal units US survey foot converted to metres on reading"),
                  std::string::npos)
            << name;
}

}  // namespace
