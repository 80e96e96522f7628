#pragma once
#include "commands/program_state.h"
#include "commands/run_steps.h"
#include "engine/grid_memory_guard.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// Runs the steps of a Tools command so that a grid too large for the memory
// ends the command with a message instead of leaving it as an exception: the
// shared grids a tool loads are given back (the result grid of the last run
// stays) and the progress display ended.
template <class Steps>
command_status run_tool_steps(program_state& state, platform& ui, Steps steps) {
    return run_within_memory(ui, steps, [&] { release_run_grids(state); });
}

}  // namespace velmora
