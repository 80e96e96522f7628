// The run as a function over the validated project: what it answers, with
// nothing shown on the way (the window and the batch tool show the answer).

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commands/project_commands.h"
#include "commands/run_command.h"
#include "engine/command_fixture.h"
#include "engine/released_grid.h"
#include "nothing_shown.h"
#include "support/plane_grids.h"

namespace velmora::testing {
namespace {

// The window's fields validated into the parameters, as the window and the
// batch tool do before they run.
struct validated_run : command_fixture {
    validated_run(const std::string& sources, const std::string& output) {
        pick(plane_dem, sources, dir.file(output), 0);
        EXPECT_TRUE(validate_state(state, ui));
    }
};

TEST(RunProject, RefusalsCarryTheirReasonHowTheyEndAndHowTheDisplayIsLeft) {
    const std::string wider = esri(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n");
    struct refusal {
        const char* name;
        std::string sources;
        std::string output;
        command_status ending;
        std::string reason;
        message_icon icon;
        display_after after;
        bool grids_kept;  // the DEM still in memory for the next command
    };
    const refusal rows[] = {
        {"other area", wider, "out.asc", command_status::stopped,
         " Incopatible DTM and source files: not same areas!", message_icon::critical,
         display_after::as_is, true},
        {"unreadable sources", "ncols 3\r\n", "out.asc", command_status::stopped,
         "File opening error!", message_icon::none, display_after::as_is, true},
        {"no output folder", one_source, "missing/out.asc", command_status::not_written,
         std::generic_category().message(ENOENT), message_icon::none, display_after::ended, false},
    };
    for (const refusal& k : rows) {
        SCOPED_TRACE(k.name);
        validated_run run(k.sources, k.output);
        run.dir.write("out.asc", "previous result");
        const outcome said = run_project(run.state, run.ui);

        EXPECT_EQ(said.status(), k.ending);
        EXPECT_EQ(said.reason(), k.reason);
        ASSERT_FALSE(said.messages().empty());
        EXPECT_EQ(said.messages().back().icon, k.icon);
        EXPECT_EQ(said.after(), k.after);
        EXPECT_TRUE(said.warnings().empty());
        EXPECT_FALSE(showed_anything(run.ui));
        EXPECT_EQ(released(run.state.dem_values), !k.grids_kept);
        EXPECT_EQ(read_bytes(run.dir.file("out.asc")), "previous result");
    }
}

TEST(RunProject, ASuccessCarriesTheWarningsOfTheResultAndEndsTheDisplayOnceShown) {
    validated_run run(one_source, "out.asc");
    const outcome said = run_project(run.state, run.ui);

    EXPECT_TRUE(said.ok());
    EXPECT_TRUE(said.messages().empty());
    EXPECT_EQ(said.after(), display_after::ended);
    // The reach runs down to the DEM's southern row.
    ASSERT_FALSE(said.warnings().empty());
    EXPECT_EQ(said.warnings().front().rfind("out.asc: ", 0), 0u) << said.warnings().front();
    EXPECT_FALSE(showed_anything(run.ui));
    EXPECT_TRUE(released(run.state.dem_values));
    EXPECT_TRUE(run.state.result_grid.ready);
    EXPECT_NE(read_bytes(run.dir.file("out.asc")), "");
}

}  // namespace
}  // namespace velmora::testing
