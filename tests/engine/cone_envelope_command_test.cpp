/*
 * Runs cone_envelope_command on small grids through a scripted platform, which hands out prepared
 * dialog answers and records dialogs, messages and progress as one list of events. Each test
 * builds a fresh envelope_fixture, scripts the dialog where it needs one, runs the command and
 * then checks three things: the files in the temporary folder, the order of the events, and the
 * state left behind. The order matters because the save dialog must precede the reading of the
 * grids. The fixture's output type is 1, so a method still at 4 after the command would show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/run_command.h"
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

// With a cone slope of 30 degrees the surface sinks d·tan(30°) from 0.0001 m
// above the source: 124.2266 one row south, 121.8351 on the diagonal, and so
// on down to 111.7427 in the far corners. The source's neighbours on the
// northern row lie above the cone and keep the DEM's 130. Rows from the
// south.
constexpr const char* plane_envelope_rows =
    "111.7\t112.7\t111.7\t\r\n"
    "117.1\t118.5\t117.1\t\r\n"
    "121.8\t124.2\t121.8\t\r\n"
    "130.0\t130.0\t130.0\t\r\n";

// A flat DEM at 0 m with an empty cell: the cone of a source at 0 m reaches
// only the source cell itself; every other cell, the empty one included, is
// neither under a cone nor above 0.
const std::string flat_dem = esri(3, 2, "0 0 0\r\n0 0 -9999\r\n");
// The text rows run from north to south while the grids count rows from the south. The source
// therefore lands at row 1, column 1, and the empty cell of flat_dem at row 0, column 2.
const std::string flat_source = esri(3, 2, "-9999 1 -9999\r\n-9999 -9999 -9999\r\n");

struct envelope_fixture : testing::command_fixture {
    // Output type count (so that method 4 is seen to come and go), over an
    // output file left by an earlier run.
    explicit envelope_fixture(const std::string& dem = plane_dem,
                              const std::string& sources = one_source) {
        pick(dem, sources, dir.write("out.asc", "previous result"), 1);
    }

    int dialogs() const {
        int n = 0;
        for (const event& e : ui.events()) n += e.what == event::kind::file_dialog;
        return n;
    }
};

// The data lines of a Surfer file: everything after its five header lines.
std::string surfer_rows(const std::string& bytes) {
    // Each turn moves just past the next line end, so after five turns the position is at the
    // first data row. A file with fewer than five line ends gives an empty string, which then
    // fails the comparison instead of throwing in substr.
    std::size_t at = 0;
    for (int line = 0; line < 5 && at != std::string::npos; ++line) {
        at = bytes.find("\r\n", at);
        if (at != std::string::npos) at += 2;
    }
    return at == std::string::npos ? std::string() : bytes.substr(at);
}

// The whole successful run: what the dialog asked for, the bytes written, the progress shown, the
// grids given back and the result kept in the state.
TEST(ConeEnvelopeCommand, WritesTheEnvelopeToTheChosenFileOnly) {
    envelope_fixture run;
    const std::string chosen = run.dir.file("envelope.grd");
    run.ui.answer_file(chosen);
    EXPECT_EQ(cone_envelope_command(run.state, run.ui), command_status::done);
    EXPECT_TRUE(run.ui.messages().empty());

    // The save dialog comes before any grid is read.
    const std::vector<event>& events = run.ui.events();
    // These two stop the test on failure, because front() needs an event to exist and the request
    // read next belongs to a file dialog.
    ASSERT_FALSE(events.empty());
    ASSERT_EQ(events.front().what, event::kind::file_dialog);
    const file_request& asked = events.front().request;
    EXPECT_EQ(asked.mode, 2);
    EXPECT_EQ(asked.filter, "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*");
    EXPECT_EQ(asked.default_extension, "grd");
    EXPECT_EQ(asked.title, "Save ouput grid file");
    EXPECT_EQ(asked.proposed_name, "");
    EXPECT_EQ(run.dialogs(), 1);

    // zmax is the single-precision 130.0001 in the header's double.
    EXPECT_EQ(read_bytes(chosen), std::string("DSAA\r\n 3  4 \r\n 2600005  2600025 \r\n"
                                              " 1200005  1200035 \r\n-1  130.000106811523 \r\n") +
                                      plane_envelope_rows);
    // The output file named in the window is a different one from the file chosen in the dialog,
    // and the command must leave it alone.
    EXPECT_EQ(read_bytes(run.dir.file("out.asc")), "previous result");

    EXPECT_TRUE(run.showed("Read: dem.asc"));
    EXPECT_TRUE(run.showed("Read: src.asc"));
    EXPECT_TRUE(run.showed("Nb line: 3 / 4"));
    EXPECT_TRUE(run.showed("Save file: " + chosen));
    EXPECT_EQ(events.back().what, event::kind::end_progress);
    EXPECT_EQ(run.ui.status_text(), "");
    EXPECT_FALSE(run.ui.bar_visible());

    // Input grids are given back after a written result, while the result grid and its header stay
    // in the state. The envelope lies in values, not in codes, so ready is false.
    EXPECT_TRUE(released(run.state.dem_values));
    EXPECT_TRUE(released(run.state.source_grid.values));
    EXPECT_TRUE(released(run.state.source_grid.codes));
    EXPECT_FALSE(run.state.result_grid.ready);
    // Row 2 is one row of 10 m south of the source, so the surface has sunk 10 / 1.7320508 =
    // 5.7735 m, from 130.0001 to 124.2266.
    EXPECT_FLOAT_EQ(run.state.result_grid.values(2, 1), 130.0001f - 10.0f / 1.7320508f);
    EXPECT_EQ(run.state.result_header.zmin, -1);
    EXPECT_FLOAT_EQ(static_cast<float>(run.state.result_header.zmax), 130.0001f);
    EXPECT_EQ(run.state.parameters.method, 1);
}

// An .asc ending in either case selects the ESRI text format; .grd and an ending that is neither
// both give a Surfer file.
TEST(ConeEnvelopeCommand, TheChosenNamesEndingChoosesTheFormat) {
    struct row {
        const char* name;
        const char* first_line;
    };
    const row rows[] = {
        {"env.asc", "ncols\t3\r\n"},
        {"ENV.ASC", "ncols\t3\r\n"},
        {"env.grd", "DSAA\r\n"},
        {"env.txt", "DSAA\r\n"},
    };
    // A new fixture for each name keeps the rows independent, since a run releases its input grids
    // and uses up its dialog answer.
    for (const row& r : rows) {
        envelope_fixture run;
        run.ui.answer_file(run.dir.file(r.name));
        EXPECT_EQ(cone_envelope_command(run.state, run.ui), command_status::done) << r.name;
        const std::string bytes = read_bytes(run.dir.file(r.name));
        EXPECT_EQ(bytes.substr(0, std::string(r.first_line).size()), r.first_line) << r.name;
    }
}

TEST(ConeEnvelopeCommand, CellsNeitherUnderAConeNorAboveZeroAreMinusOne) {
    envelope_fixture run(flat_dem, flat_source);
    run.ui.answer_file(run.dir.file("flat.grd"));
    EXPECT_EQ(cone_envelope_command(run.state, run.ui), command_status::done);
    // The source cell holds its own cone, 0.0001 m above the ground.
    EXPECT_EQ(surfer_rows(read_bytes(run.dir.file("flat.grd"))),
              "-1.0\t-1.0\t-1.0\t\r\n-1.0\t0.0\t-1.0\t\r\n");
    // The file has one decimal, so 0.0001 is written as 0.0. The grid itself has to be read to
    // tell the cone's height from plain ground at 0.
    EXPECT_FLOAT_EQ(run.state.result_grid.values(1, 1), 0.0001f);
    EXPECT_EQ(run.state.result_grid.values(0, 2), -1.0f);
}

// Cancelling must leave the window usable, so a normal cone run follows in the same state.
TEST(ConeEnvelopeCommand, ACancelledDialogReadsNothingAndALaterRunKeepsTheWindowsType) {
    envelope_fixture run;
    run.ui.cancel_file();
    EXPECT_EQ(cone_envelope_command(run.state, run.ui), command_status::stopped);
    EXPECT_TRUE(run.ui.messages().empty());
    EXPECT_TRUE(run.progress_texts().empty());
    EXPECT_EQ(run.ui.events().back().what, event::kind::file_dialog);
    EXPECT_TRUE(released(run.state.dem_values));
    EXPECT_EQ(run.state.parameters.method, 1);
    // Read before the second run, whose output field names this very file.
    EXPECT_EQ(read_bytes(run.dir.file("out.asc")), "previous result");

    // The run that follows counts, as the window asks.
    EXPECT_EQ(run_cone_command(run.state, run.ui), command_status::done);
    // A method left at 4 would have made this run an envelope, with ready false. As a count it
    // puts 1 in the cell below the source and -1 in the north-west corner, which lies level with
    // the source and above its cone.
    EXPECT_TRUE(run.state.result_grid.ready);
    EXPECT_EQ(run.state.result_grid.codes(0, 1), 1);
    EXPECT_EQ(run.state.result_grid.codes(3, 0), -1);
}

TEST(ConeEnvelopeCommand, RefusedFieldsEndTheCommandBeforeTheDialog) {
    envelope_fixture run;
    run.state.fields.Cone_slope = "90";
    // The answer is queued although no dialog may open. If the command did ask, it would get a
    // usable name, and the checks on the dialog count and on env.grd would both catch it.
    run.ui.answer_file(run.dir.file("env.grd"));
    EXPECT_EQ(cone_envelope_command(run.state, run.ui), command_status::stopped);
    ASSERT_EQ(run.ui.messages().size(), 1u);
    EXPECT_EQ(run.ui.messages()[0].title, "Error");
    EXPECT_EQ(run.ui.messages()[0].icon, message_icon::critical);
    EXPECT_EQ(run.dialogs(), 0);
    EXPECT_TRUE(run.progress_texts().empty());
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("env.grd")));
}

// The DEM has 3 columns and the sources 4. This way out differs from the others tested here: the
// message is the last event, progress is not ended and both grids stay in memory.
TEST(ConeEnvelopeCommand, GridsOfDifferentAreasStopTheCommandWithTheGridsStillLoaded) {
    const std::string wider = esri(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n");
    envelope_fixture run(plane_dem, wider);
    run.ui.answer_file(run.dir.file("env.grd"));
    EXPECT_EQ(cone_envelope_command(run.state, run.ui), command_status::stopped);

    const std::vector<event> messages = run.ui.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, " Incopatible DTM and source files: not same areas!");
    EXPECT_EQ(messages[0].icon, message_icon::critical);
    EXPECT_EQ(messages[0].title, "VELMORA");
    EXPECT_EQ(run.ui.events().back().what, event::kind::message);  // no end_progress
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("env.grd")));
    EXPECT_EQ(run.state.dem_values(3, 0), 130.0f);
    // Column 3 exists only in the wider source grid, so its presence is established before the
    // cell is read.
    ASSERT_GE(run.state.source_grid.values.cols(), 4);
    EXPECT_EQ(run.state.source_grid.values(0, 3), 1.0f);
    EXPECT_EQ(run.state.parameters.method, 1);
}

// The command works with method 4 for its own run, and each row leaves it at a different point.
// The window's 1 must be back whichever way it ends.
TEST(ConeEnvelopeCommand, MethodIsBackOnEveryWayOut) {
    struct row {
        const char* way;
        std::string dem, sources;
        std::function<void(envelope_fixture&)> set_up;
        command_status status;
    };
    // The folder is known only once the row's fixture exists, so this returns a function that
    // builds the path later from the name.
    const auto answer = [](const char* name) {
        return [name](envelope_fixture& run) { run.ui.answer_file(run.dir.file(name)); };
    };
    const std::string too_large = esri(3, 4, "1 1 1\r\n1 360.5 1\r\n1 1 1\r\n1 1 1\r\n");
    const std::string wider = esri(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n");
    const row rows[] = {
        {"written", plane_dem, one_source, answer("env.grd"), command_status::done},
        {"refused fields", plane_dem, one_source,
         [](envelope_fixture& run) { run.state.fields.Cone_slope = "0"; }, command_status::stopped},
        {"cancelled dialog", plane_dem, one_source, [](envelope_fixture&) {},
         command_status::stopped},
        {"dialog fault", plane_dem, one_source,
         [](envelope_fixture& run) { run.ui.fail_file("No dialog"); }, command_status::stopped},
        {"unreadable DEM", "ncols 3\r\n", one_source, answer("env.grd"), command_status::stopped},
        {"unreadable sources", plane_dem, "ncols 3\r\n", answer("env.grd"),
         command_status::stopped},
        {"not the same area", plane_dem, wider, answer("env.grd"), command_status::stopped},
        {"source value above 360", plane_dem, too_large, answer("env.grd"),
         command_status::stopped},
        {"folder missing", plane_dem, one_source, answer("missing/env.grd"),
         command_status::not_written},
    };
    for (const row& r : rows) {
        envelope_fixture run(r.dem, r.sources);
        r.set_up(run);
        EXPECT_EQ(cone_envelope_command(run.state, run.ui), r.status) << r.way;
        EXPECT_EQ(run.state.parameters.method, 1) << r.way;
        // An answer still queued would mean that the command stopped before the dialog, and that
        // the row did not test the way out it names.
        EXPECT_TRUE(run.ui.script_used_up()) << r.way;
        EXPECT_EQ(read_bytes(run.dir.file("out.asc")), "previous result") << r.way;
    }
}

// A failed write comes after the computation, so progress is ended and the inputs are released
// just as after success. One message reports it, and the missing folder is not created.
TEST(ConeEnvelopeCommand, AnOutputFolderThatDoesNotExistStillEndsAndReleases) {
    envelope_fixture run;
    run.ui.answer_file(run.dir.file("missing/env.grd"));
    EXPECT_EQ(cone_envelope_command(run.state, run.ui), command_status::not_written);
    ASSERT_EQ(run.ui.messages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("missing")));
    EXPECT_EQ(run.ui.events().back().what, event::kind::end_progress);
    EXPECT_TRUE(released(run.state.dem_values));
    EXPECT_TRUE(released(run.state.source_grid.codes));
}

}  // namespace
}  // namespace velmora
