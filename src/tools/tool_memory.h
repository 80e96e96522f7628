#pragma once
#include <new>
#include <stdexcept>

#include "platform/command_status.h"
#include "platform/platform.h"
#include "project/program_state.h"

namespace velmora {

inline constexpr const char* tool_memory_message = "Not enough memory for the grids!";

// Runs the steps of a Tools command so that a grid too large for the memory
// ends the command with a message instead of leaving it as an exception: the
// shared grids a tool loads are given back and the progress display ended.
template <class Steps>
command_status run_tool_steps(program_state& state, platform& ui, Steps steps) {
    try {
        return steps();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    state.dem_values.release();
    state.source_grid.release();
    ui.show_message(tool_memory_message, message_icon::critical);
    ui.end_progress();
    return command_status::stopped;
}

}  // namespace velmora
