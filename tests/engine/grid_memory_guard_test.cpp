/*
 * Checks what happens when a command's steps run out of memory: the guard runs them, catches the
 * allocation failure, calls the caller's release function and turns the failure into a stopped
 * status. One form reports to the platform itself, the other returns an outcome carrying the
 * reason. The last test checks which grids of the program state are given up.
 */
#include "engine/grid_memory_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "commands/run_steps.h"
#include "platform/scripted_platform.h"
#include "prompts/tool_memory.h"
#include "released_grid.h"

namespace velmora {
namespace {

using event = scripted_platform::event;
using testing::released;

// Every grid a command may hold, at 3 x 3 cells.
program_state loaded_state() {
    // The grids must not be empty, or one left alone could not be told from one given back.
    program_state state;
    state.dem_values.resize(3, 3, 1.0f);
    state.source_grid.values.resize(3, 3, 1.0f);
    state.source_grid.codes.resize(3, 3, 1);
    state.result_grid.values.resize(3, 3, 1.0f);
    state.result_grid.codes.resize(3, 3, 1);
    return state;
}

TEST(GridMemoryGuard, GivesBackThenTellsTheUserOnceThenEndsTheProgress) {
    // A vector throws bad_alloc when the allocation fails, but length_error when the size asked
    // for exceeds its max_size, so a huge grid can end in either.
    const std::function<command_status()> failing[] = {
        []() -> command_status { throw std::bad_alloc(); },
        []() -> command_status { throw std::length_error("vector"); },
    };
    for (const auto& steps : failing) {
        scripted_platform ui;
        int given_back = 0;
        const command_status status = run_within_memory(ui, steps, [&] {
            // Checked inside the callback, because afterwards the events could not show that the
            // memory was given back before the message.
            EXPECT_TRUE(ui.events().empty());
            ++given_back;
        });
        EXPECT_EQ(status, command_status::stopped);
        EXPECT_EQ(given_back, 1);
        // Fatal on a mismatch, since the lines below index both events.
        ASSERT_EQ(ui.events().size(), 2u);
        EXPECT_EQ(ui.events()[0].what, event::kind::message);
        EXPECT_EQ(ui.events()[0].text, "Not enough memory for the grids!");
        EXPECT_EQ(ui.events()[0].icon, message_icon::critical);
        EXPECT_EQ(ui.events()[0].title, "VELMORA");
        EXPECT_EQ(ui.events()[1].what, event::kind::end_progress);
    }
}

TEST(GridMemoryGuard, StepsThatEndOnTheirOwnKeepTheirStatusAndTheirGrids) {
    // A stopped status is also what running out of memory returns, so only the untouched flag and
    // the empty event list tell the two apart.
    for (const command_status own :
         {command_status::done, command_status::stopped, command_status::not_written}) {
        scripted_platform ui;
        bool given_back = false;
        EXPECT_EQ(run_within_memory(
                      ui, [&] { return own; }, [&] { given_back = true; }),
                  own);
        EXPECT_FALSE(given_back);
        EXPECT_TRUE(ui.events().empty());
    }
}

TEST(GridMemoryGuard, OtherFailuresAreNotTakenForMemory) {
    scripted_platform ui;
    // A handler widened to std::exception would swallow this error and fail here.
    EXPECT_THROW(static_cast<void>(run_within_memory(
                     ui, []() -> command_status { throw std::runtime_error("other"); }, [] {})),
                 std::runtime_error);
    EXPECT_TRUE(ui.events().empty());
}

TEST(GridMemoryGuard, AnOutcomeOfStepsOutOfMemoryGivesBackFirstOtherwiseKeeps) {
    int given_back = 0;
    // No platform is passed in, so the message text and the end of the display travel in the
    // outcome.
    const outcome refused = within_memory([]() -> outcome { throw std::length_error("vector"); },
                                          [&] { ++given_back; });
    EXPECT_EQ(given_back, 1);
    EXPECT_EQ(refused.status(), command_status::stopped);
    EXPECT_EQ(refused.reason(), "Not enough memory for the grids!");
    EXPECT_EQ(refused.after(), display_after::ended);

    for (outcome own :
         {outcome{}, outcome::refused("own reason").ending(command_status::not_written)}) {
        const command_status ending = own.status();
        const outcome kept = within_memory([&] { return own; }, [&] { ++given_back; });
        // Still 1 from the refusal above: the counter is shared, so any further release would
        // show.
        EXPECT_EQ(given_back, 1);
        EXPECT_EQ(kept.status(), ending);
        EXPECT_EQ(kept.reason(), own.reason());
    }
}

// The run and the envelope command give back their result too; a tool keeps
// the result of the last run, which it never touches.
TEST(GridMemoryGuard, ToolsKeepTheLastResultTheRunGivesItBack) {
    scripted_platform ui;
    program_state tool = loaded_state();
    EXPECT_EQ(run_tool_steps(tool, ui, []() -> command_status { throw std::bad_alloc(); }),
              command_status::stopped);
    EXPECT_TRUE(released(tool.dem_values));
    EXPECT_TRUE(released(tool.source_grid.values));
    EXPECT_TRUE(released(tool.source_grid.codes));
    EXPECT_EQ(tool.result_grid.values.rows(), 3);
    EXPECT_EQ(tool.result_grid.codes.rows(), 3);

    // A fresh state, since the tool's grids are already partly released.
    program_state run = loaded_state();
    release_command_grids(run);
    EXPECT_TRUE(released(run.dem_values));
    EXPECT_TRUE(released(run.source_grid.values));
    EXPECT_TRUE(released(run.source_grid.codes));
    EXPECT_TRUE(released(run.result_grid.values));
    EXPECT_TRUE(released(run.result_grid.codes));
}

}  // namespace
}  // namespace velmora
