/*
 * Runs the whole cone command on small text grids in a temporary folder and checks what a user
 * would be left with. The fixture fills the state with the chosen files, and run_cone_command
 * takes that state and a scripted platform that records progress, messages and the end of the
 * display. The tests then compare the returned status, the bytes of the output, the recorded
 * events and which grids are still loaded. A run ends as done, as stopped when its input is
 * refused, or as not_written when the output cannot be made.
 */
#include "commands/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "command_fixture.h"
#include "platform/scripted_platform.h"
#include "project/field_reactions.h"
#include "prompts/project_prompts.h"
#include "released_grid.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using event = scripted_platform::event;
using testing::released;

// With a cone slope of 30 degrees the source reaches every cell below it
// (the cone sinks 5.77 m per 10 m, the ground 10 m) but not its neighbours
// on the same level.
constexpr const char* reach_as_esri =
    "ncols\t3\r\nnrows\t4\r\nxllcorner\t2600000.\r\nyllcorner\t1200000.\r\ncellsize\t10.\r\n"
    "NODATA_value \t-9999.\r\n"
    "-9999 1\t-9999 \r\n1\t1\t1\t\r\n1\t1\t1\t\r\n1\t1\t1\t\r\n";

// The defaults make a run that succeeds, so a test passes only the argument it wants to spoil or
// vary. The output name is taken relative to the temporary folder.
struct run_fixture : testing::command_fixture {
    // Output type "-1/1".
    run_fixture(const std::string& dem = plane_dem, const std::string& sources = one_source,
                const std::string& output = "out.asc") {
        pick(dem, sources, dir.file(output), 0);
    }
};

TEST(RunCommand, WritesTheResultEndsTheProgressAndReleasesTheInputGrids) {
    run_fixture run;
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::done);

    EXPECT_EQ(read_bytes(run.dir.file("out.asc")), reach_as_esri);
    EXPECT_TRUE(run.ui.messages().empty());
    // Readers, propagation and writer in their order; the display ends empty.
    const std::vector<std::string> texts = run.progress_texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Read: dem.asc");
    EXPECT_TRUE(run.showed("Read: src.asc"));
    EXPECT_TRUE(run.showed("Nb line: 3 / 4"));
    EXPECT_TRUE(run.showed("Save file: " + run.dir.file("out.asc")));
    // The search for border cells runs only when border cells alone are asked for; the fixture
    // leaves the choice at all source cells, so its progress text must not appear.
    EXPECT_FALSE(run.showed("Search limits Nb line: 1 / 4"));
    EXPECT_EQ(run.ui.events().back().what, event::kind::end_progress);
    EXPECT_EQ(run.ui.status_text(), "");
    EXPECT_FALSE(run.ui.bar_visible());

    // The two inputs shrink to their stubs once the run is over, while the result stays loaded and
    // ready for use after the command.
    EXPECT_TRUE(released(run.state.dem_values));
    EXPECT_TRUE(released(run.state.source_grid.values));
    EXPECT_TRUE(released(run.state.source_grid.codes));
    EXPECT_TRUE(run.state.result_grid.ready);
    EXPECT_EQ(run.state.result_grid.codes(3, 1), 1);
    // Row 3 is the northernmost and is the first line of the file. The source sits in its middle
    // column, so the cells beside it are on its level and stay at -1, which the text grid shows as
    // -9999.
    EXPECT_EQ(run.state.result_grid.codes(3, 0), -1);
    EXPECT_EQ(run.state.result_header.zmin, -1);
    EXPECT_EQ(run.state.result_header.zmax, 1);
}

TEST(RunCommand, TheOutputNamesEndingChoosesTheFormat) {
    struct row {
        const char* name;
        const char* first_line;
    };
    const row rows[] = {
        {"out.asc", "ncols\t3\r\n"},
        {"OUT.ASC", "ncols\t3\r\n"},
        {"out.grd", "DSAA\r\n"},
        {"out.txt", "DSAA\r\n"},
    };
    for (const row& r : rows) {
        run_fixture run(plane_dem, one_source, r.name);
        EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::done) << r.name;
        const std::string bytes = read_bytes(run.dir.file(r.name));
        // Only as many characters as the expected first line are compared, enough to tell the
        // formats apart. The upper case name must choose the same format as the lower case one.
        EXPECT_EQ(bytes.substr(0, std::string(r.first_line).size()), r.first_line) << r.name;
    }
}

TEST(RunCommand, BorderCellsOnlyRemoveTheInnerCellsBeforeThePropagation) {
    // A 3 x 3 block of sources on a 5 x 5 plane: its centre is an inner cell.
    const std::string dem =
        "ncols 5\r\nnrows 5\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n"
        "140 140 140 140 140\r\n130 130 130 130 130\r\n120 120 120 120 120\r\n"
        "110 110 110 110 110\r\n100 100 100 100 100\r\n";
    // Of the nine sources, the centre at row 2, column 2 is the only one with sources on all
    // sides, so the border choice leaves eight.
    const std::string block =
        "ncols 5\r\nnrows 5\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n"
        "-1 -1 -1 -1 -1\r\n-1 1 1 1 -1\r\n-1 1 1 1 -1\r\n-1 1 1 1 -1\r\n-1 -1 -1 -1 -1\r\n";
    run_fixture run(dem, block, "count.asc");
    option_results_clicked(run.state.fields, run.state.parameters, 1);  // count
    all_value_clicked(run.state.fields, run.state.parameters, 0);
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::done);
    EXPECT_TRUE(run.showed("Search limits Nb line: 1 / 5"));
    EXPECT_TRUE(run.showed("Write Nb line: 4 / 5"));

    // Without the click on border cells this run propagates from all nine sources. The other eight
    // are the same in both runs and add the same count at the centre, so the difference there is
    // the centre's own contribution.
    run_fixture all(dem, block, "count.asc");
    option_results_clicked(all.state.fields, all.state.parameters, 1);
    EXPECT_EQ(run_cone_command(all.state, all.ui), command_status::done);
    // The centre cell reaches itself only when every cell of the area is a source.
    EXPECT_EQ(all.state.result_grid.codes(2, 2) - run.state.result_grid.codes(2, 2), 1);
}

TEST(RunCommand, GridsOfDifferentAreasStopTheRunWithTheGridsStillLoaded) {
    const std::string wider =
        "ncols 4\r\nnrows 4\r\nxllcorner 2600000\r\nyllcorner 1200000\r\ncellsize 10\r\n"
        "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n";
    run_fixture run(plane_dem, wider);
    // The file is written beforehand so that the test can tell an output left alone from one that
    // was emptied or replaced before the areas were compared.
    run.dir.write("out.asc", "previous result");
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::stopped);

    const std::vector<event> messages = run.ui.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, " Incopatible DTM and source files: not same areas!");
    EXPECT_EQ(messages[0].icon, message_icon::critical);
    EXPECT_EQ(messages[0].title, "VELMORA");
    EXPECT_EQ(run.ui.events().back().what, event::kind::message);  // no end_progress
    EXPECT_EQ(read_bytes(run.dir.file("out.asc")), "previous result");
    EXPECT_EQ(run.state.dem_values(3, 0), 130.0f);
    // A released grid has only two columns, so this check stops the test before column 3 is read
    // outside the grid.
    ASSERT_GE(run.state.source_grid.values.cols(), 4);
    EXPECT_EQ(run.state.source_grid.values(0, 3), 1.0f);
}

TEST(RunCommand, AnOutputFolderThatDoesNotExistStillEndsAndReleases) {
    run_fixture run(plane_dem, one_source, "missing/out.asc");
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::not_written);

    ASSERT_EQ(run.ui.messages().size(), 1u);
    EXPECT_FALSE(run.ui.messages()[0].text.empty());
    EXPECT_FALSE(run.showed("Save file: " + run.dir.file("missing/out.asc")));
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("missing")));
    // A failed output still has to close the progress display and shrink the input grids, as a
    // successful run does; only a run stopped on its input skips this.
    EXPECT_EQ(run.ui.events().back().what, event::kind::end_progress);
    EXPECT_TRUE(released(run.state.dem_values));
    EXPECT_TRUE(released(run.state.source_grid.codes));
}

TEST(RunCommand, AnOutputThatCannotBeCreatedStopsTheRunBeforeTheComputation) {
    run_fixture run(plane_dem, one_source, "missing/out.asc");
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::not_written);
    ASSERT_EQ(run.ui.messages().size(), 1u);
    // The text is the system's own for a missing path, built here from ENOENT rather than written
    // out, since its wording differs between platforms.
    EXPECT_EQ(run.ui.messages()[0].text, std::generic_category().message(ENOENT));
    EXPECT_FALSE(run.showed("Nb line: 0 / 4"));
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("missing")));
}

TEST(RunCommand, RefusedFieldsAndSourcesEndTheRunWithTheirMessages) {
    run_fixture fields;
    // A slope of 90 degrees is refused while the fields are checked, before either grid is opened.
    fields.state.fields.Cone_slope = "90";
    EXPECT_EQ(run_cone_command(fields.state, fields.ui), command_status::stopped);
    ASSERT_EQ(fields.ui.messages().size(), 1u);
    EXPECT_EQ(fields.ui.messages()[0].title, "Error");
    EXPECT_TRUE(fields.progress_texts().empty());  // nothing was read

    // One value of 360.5 among valid ones is enough to refuse the sources. The grid has the area
    // of the DEM, so the refusal cannot come from the comparison of areas.
    const std::string too_large =
        "ncols 3\r\nnrows 4\r\nxllcorner 2600000\r\nyllcorner 1200000\r\ncellsize 10\r\n"
        "1 1 1\r\n1 360.5 1\r\n1 1 1\r\n1 1 1\r\n";
    run_fixture sources(plane_dem, too_large);
    EXPECT_EQ(run_cone_command(sources.state, sources.ui), command_status::stopped);
    ASSERT_EQ(sources.ui.messages().size(), 1u);
    EXPECT_EQ(sources.ui.messages()[0].title, "Value of the value are > 360° in file: src.asc");
    EXPECT_FALSE(std::filesystem::exists(sources.dir.file("out.asc")));

    // The header breaks off after its first line, so the reader fails. Other messages may come
    // before the general one, which is why only the last is compared.
    run_fixture unreadable(plane_dem, "ncols 3\r\n");
    EXPECT_EQ(run_cone_command(unreadable.state, unreadable.ui), command_status::stopped);
    ASSERT_FALSE(unreadable.ui.messages().empty());
    EXPECT_EQ(unreadable.ui.messages().back().text, "File opening error!");
    EXPECT_FALSE(std::filesystem::exists(unreadable.dir.file("out.asc")));
}

TEST(RunCommand, TwoRunsInARowWriteTheSameFile) {
    run_fixture run;
    option_results_clicked(run.state.fields, run.state.parameters, 3);  // velocity
    run.state.fields.speed_factor = "1.25";
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::done);
    const std::string first = read_bytes(run.dir.file("out.asc"));
    // The first run has released its input grids, so the second has to read them again from the
    // same paths, and it writes over the first output. Equal bytes show that no leftover state
    // changes the result.
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::done);
    EXPECT_EQ(read_bytes(run.dir.file("out.asc")), first);
    // Velocities are not integer codes, so the code grid is not marked ready, unlike after a reach
    // run.
    EXPECT_FALSE(run.state.result_grid.ready);
    // A tab must occur in the output, so two empty files cannot pass as equal.
    EXPECT_NE(first.find("\t"), std::string::npos);
}

}  // namespace
}  // namespace velmora
