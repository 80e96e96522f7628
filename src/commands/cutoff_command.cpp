#include "commands/cutoff_command.h"

#include "commands/output_checks.h"
#include "commands/tool_memory.h"
#include "tools/cut_off_values.h"
#include "tools/number_prompt.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

command_status cutoff_steps(program_state& state, platform& ui) {
    grid_header header;
    std::string input_path;
    if (!open_source_point_grid(ui, state.source_grid.values, header, input_path))
        return command_status::stopped;

    const std::optional<float> threshold = ask_single_number(ui, "Value cut off");
    if (!threshold) {
        state.source_grid.values.release();
        return command_status::stopped;
    }
    const std::optional<float> replacement = ask_single_number(ui, "New value");
    if (!replacement) {
        state.source_grid.values.release();
        return command_status::stopped;
    }

    cut_off_values(state.source_grid.values, header, *threshold, *replacement,
                   state.cutoff_keeps_nodata);
    // The values are written, not codes left by an earlier command.
    state.source_grid.ready = false;

    const command_status written = save_tool_grid(
        ui, header, state.source_grid, "Save border cliff source point grid file", {input_path});
    // Without a chosen name the progress display stays as it is.
    if (written != command_status::stopped) ui.end_progress();
    return written;
}

}  // namespace

command_status command_cutoff(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return cutoff_steps(state, ui); });
}

}  // namespace velmora
