// The records of how a result was made: which parameters a run records, how
// they are read back, and the plain warnings when the project has moved on.

#include "project/provenance.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

using namespace velmora;

namespace {

using strings = std::vector<std::string>;

// Method 3 with a fixed direction, the base the other cases vary. The value method and line of
// sight are left at their defaults, which the records below expect to be 0.
project_parameters velocity_run() {
    project_parameters p;
    p.dem_file_name = "/data/dem.asc";
    p.source_file_name = "/data/src.asc";
    p.output_file_name = "/data/out.asc";
    p.method = 3;
    p.cone_angle = 32;
    p.speed_factor = 1.5;
    p.mean_block_mass = 800;  // not used by velocities
    p.angle_option = 1;
    p.direction_angle = 180;
    p.range_direction = 22.5;
    p.use_all_values = 1;
    return p;
}

// Keeps the records' order, so a comparison also catches a key that has moved.
strings keys_of(const grid_metadata& records) {
    strings keys;
    for (const metadata_item& item : records) keys.push_back(item.key);
    return keys;
}

TEST(Provenance, ARunRecordsTheParametersThatShapedIt) {
    const grid_metadata velocity = run_parameter_records(velocity_run());
    // Numbers are recorded without padding, 32 and not the 32.0 of the project file. Switched-off
    // options are recorded too, as LINE_OF_SIGHT 0 shows, while a parameter the run doesn't use,
    // here the block mass, has no record.
    EXPECT_EQ(velocity, (grid_metadata{{"CONE_SLOPE", "32"},
                                       {"OUTPUT_TYPE", "3"},
                                       {"VALUE_METHOD", "0"},
                                       {"SOURCE_CELLS", "1"},
                                       {"DIRECTION_LIMIT", "1"},
                                       {"DIRECTION", "180"},
                                       {"DIRECTION_RANGE", "22.5"},
                                       {"SPEED_FACTOR", "1.5"},
                                       {"LINE_OF_SIGHT", "0"}}));
    project_parameters energy = velocity_run();
    energy.method = 2;
    energy.angle_option = 2;
    energy.line_of_sight = 1;
    energy.line_of_sight_tolerance = 2.5;
    // Three changes show in the keys: method 2 adds BLOCK_MASS, angle option 2 drops DIRECTION but
    // keeps DIRECTION_RANGE, and line of sight brings its tolerance.
    EXPECT_EQ(keys_of(run_parameter_records(energy)),
              (strings{"CONE_SLOPE", "OUTPUT_TYPE", "VALUE_METHOD", "SOURCE_CELLS",
                       "DIRECTION_LIMIT", "DIRECTION_RANGE", "SPEED_FACTOR", "BLOCK_MASS",
                       "LINE_OF_SIGHT", "LINE_OF_SIGHT_TOLERANCE"}));
    project_parameters reach = velocity_run();
    reach.method = 0;
    reach.angle_option = 0;
    // Method 0 drops the value method and both factors, and angle option 0 drops both direction
    // keys. The choices themselves stay recorded, so a reader can tell a limit that was off from
    // one that was never recorded.
    EXPECT_EQ(
        keys_of(run_parameter_records(reach)),
        (strings{"CONE_SLOPE", "OUTPUT_TYPE", "SOURCE_CELLS", "DIRECTION_LIMIT", "LINE_OF_SIGHT"}));
    // An angle map records its floor and where the cones go, no slope.
    EXPECT_EQ(angle_map_parameter_records(velocity_run(), 12.5),
              (grid_metadata{{"ANGLE_FLOOR", "12.5"},
                             {"SOURCE_CELLS", "1"},
                             {"DIRECTION_LIMIT", "1"},
                             {"DIRECTION", "180"},
                             {"DIRECTION_RANGE", "22.5"},
                             {"LINE_OF_SIGHT", "0"}}));
}

TEST(Provenance, RecordsGiveTheParametersBack) {
    project_parameters made = velocity_run();
    made.line_of_sight = 1;
    made.line_of_sight_tolerance = 0.75;
    grid_metadata records = run_parameter_records(made);
    // run_parameter_records gives parameters only, so the input names are added by hand under the
    // keys provenance_records uses.
    records.push_back({"INPUT.DEM.NAME", "dem.asc"});
    records.push_back({"INPUT.SOURCES.NAME", "src.asc"});
    project_parameters now;
    now.comment = "kept";
    now.cone_angle = 40;
    // Recorded parameters win over the base, so the slope goes from 40 to 32. What the records
    // don't hold, such as the comment, stays as the base has it.
    const project_parameters back = parameters_from_records(records, now);
    EXPECT_EQ(back.comment, "kept");
    EXPECT_EQ(back.cone_angle, 32);
    EXPECT_EQ(back.method, 3);
    EXPECT_EQ(back.angle_option, 1);
    EXPECT_EQ(back.direction_angle, 180);
    EXPECT_EQ(back.range_direction, 22.5);
    EXPECT_EQ(back.speed_factor, 1.5);
    EXPECT_EQ(back.use_all_values, 1);
    EXPECT_EQ(back.line_of_sight, 1);
    EXPECT_EQ(back.line_of_sight_tolerance, 0.75);
    EXPECT_EQ(back.dem_file_name, "dem.asc");  // the base named none
    now.dem_file_name = "/x/mine.asc";
    // File names work the other way round from parameters: the record holds a bare name without a
    // folder, so a path the base already has is kept.
    EXPECT_EQ(parameters_from_records(records, now).dem_file_name, "/x/mine.asc");
    // A value that is no number leaves the base's.
    EXPECT_EQ(parameters_from_records({{"CONE_SLOPE", "32 deg"}}, now).cone_angle, 40);
    EXPECT_EQ(parameters_from_records({{"CONE_SLOPE", ""}}, now).cone_angle, 40);
}

TEST(Provenance, AStaleProjectIsSaidInPlainWords) {
    temp_dir dir;
    project_parameters made = velocity_run();
    made.dem_file_name = dir.write("dem.asc", "ncols 1\n");
    made.source_file_name = dir.write("src.asc", "ncols 2\n");
    // The records take the names and hashes of the two files as they are now, so both must be
    // written before this call and changed only after it.
    const grid_metadata records =
        provenance_records("run", run_parameter_records(made),
                           {{"DEM", made.dem_file_name}, {"SOURCES", made.source_file_name}});
    struct row {
        const char* what;
        std::function<void(project_parameters&)> change;
        strings warnings;
    };
    const std::string lead = "out.asc: this result was made with ";
    // Each row changes a copy of the original parameters and lists the warnings in order. The
    // lambdas that write files do so when the row runs, not when the table is built. The other DEM
    // has the same bytes as the first, so its warning comes from the name alone; the edited source
    // grid keeps its name and is caught by its hash.
    const row rows[] = {
        {"the same", [](project_parameters&) {}, {}},
        {"cone slope",
         [](project_parameters& p) { p.cone_angle = 40; },
         {lead + "a cone slope of 32\u00b0; the project now says 40\u00b0"}},
        {"output type",
         [](project_parameters& p) { p.method = 1; },
         {lead + "the output type velocity; the project now says count"}},
        {"two at once",
         [](project_parameters& p) {
             // The speed factor is changed first but reported second: warnings follow the order of
             // the records, where the direction range comes earlier.
             p.speed_factor = 2;
             p.range_direction = 10;
         },
         {lead + "a direction range of 22.5\u00b0; the project now says 10\u00b0",
          lead + "a speed factor of 1.5; the project now says 2"}},
        // The mass shapes no velocity: changing it leaves the result as it is.
        {"unused block mass", [](project_parameters& p) { p.mean_block_mass = 5; }, {}},
        {"another DEM",
         [&](project_parameters& p) { p.dem_file_name = dir.write("dem2.asc", "ncols 1\n"); },
         {"out.asc: this result was made from the DEM dem.asc; the project now names dem2.asc"}},
        {"the sources edited",
         [&](project_parameters& p) { p.source_file_name = dir.write("src.asc", "ncols 3\n"); },
         {"out.asc: the source grid src.asc has changed since this result was made (its SHA-256 "
          "is not the one recorded)"}},
    };
    for (const row& k : rows) {
        SCOPED_TRACE(k.what);
        // The last row overwrites the very file the records hashed. Restoring its first content
        // before each change keeps the rows independent of their order.
        dir.write("src.asc", "ncols 2\n");
        project_parameters now = made;
        k.change(now);
        EXPECT_EQ(stale_record_warnings(records, now, "out.asc"), k.warnings);
    }
    // A parameter the project's output type no longer uses is no news: its
    // new output type is.
    project_parameters energy = made;
    energy.method = 2;
    // With no inputs listed there are no file records to compare, so only parameters can cause a
    // warning.
    const grid_metadata energy_records =
        provenance_records("run", run_parameter_records(energy), {});
    project_parameters velocity = energy;
    velocity.method = 3;
    // The mass goes from a recorded 800 to 1, but method 3 doesn't use it, so the single warning
    // is about the output type.
    velocity.mean_block_mass = 1;
    EXPECT_EQ(stale_record_warnings(energy_records, velocity, "e.asc"),
              strings{"e.asc: this result was made with the output type energy; the project now "
                      "says velocity"});

    // The records of another command say nothing of the project.
    grid_metadata angles = records;
    // Index 2 is COMMAND, after VERSION and MADE_UTC. The slope changed below would bring a
    // warning if the command were still run.
    angles[2].value = "angles";
    project_parameters other = made;
    other.cone_angle = 10;
    EXPECT_TRUE(stale_record_warnings(angles, other, "a.asc").empty());
    // A result without records gives no warnings either.
    EXPECT_TRUE(stale_record_warnings({}, other, "a.asc").empty());
}

TEST(Provenance, RecordsNameVersionTimeCommandAndEachInput) {
    temp_dir dir;
    const std::string input = dir.write("a b.asc", "abc");
    // Version, time and command come first, then the caller's parameters, then name, size and hash
    // for each input in the order given. The file gone.asc is never written, so the second input
    // is one that can't be read.
    const grid_metadata r = provenance_records("release", {{"MIN_SLOPE", "35"}},
                                               {{"DEM", input}, {"GRID", dir.file("gone.asc")}});
    EXPECT_EQ(keys_of(r), (strings{"VERSION", "MADE_UTC", "COMMAND", "MIN_SLOPE", "INPUT.DEM.NAME",
                                   "INPUT.DEM.BYTES", "INPUT.DEM.SHA256", "INPUT.GRID.NAME",
                                   "INPUT.GRID.BYTES", "INPUT.GRID.SHA256"}));
    EXPECT_EQ(r[0].value, std::string("VELMORA ") + VELMORA_VERSION);
    EXPECT_TRUE(std::regex_match(r[1].value, std::regex(R"(20\d\d-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << r[1].value;
    EXPECT_EQ(r[2].value, "release");
    EXPECT_EQ(r[4].value, "a b.asc");
    EXPECT_EQ(r[5].value, "3");
    // SHA-256 of the three bytes abc, as lower-case hex.
    EXPECT_EQ(r[6].value, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // An unreadable input keeps its name and all three keys, with words in place of size and hash,
    // so the call still gives a complete set of records.
    EXPECT_EQ(r[8].value, "unknown");
    EXPECT_EQ(r[9].value, "unreadable");
    // The input keys are built from the caller's labels, so the dotted results have to be valid
    // metadata keys as well.
    for (const metadata_item& item : r) EXPECT_TRUE(is_metadata_key(item.key)) << item.key;
    double v = 0;
    EXPECT_TRUE(read_record_number("22.5", v));
    EXPECT_EQ(v, 22.5);
    // Trailing text and empty text are both refused, the same rule that leaves the base's slope
    // alone when records are read back.
    EXPECT_FALSE(read_record_number("22.5x", v));
    EXPECT_FALSE(read_record_number("", v));
}

}  // namespace
