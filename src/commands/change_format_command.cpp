#include "commands/change_format_command.h"

#include "commands/tool_memory.h"
#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
#include "tools/format_change_names.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

void release_shared_grids(program_state& state) {
    state.dem_values.release();
    state.source_grid.values.release();
    state.source_grid.codes.release();
}

command_status change_format_steps(program_state& state, platform& ui) {
    std::string input_path;
    if (!ask_existing_grid(ui, input_path, tool_grid_filter_societe, "Open grid file"))
        return command_status::stopped;

    release_shared_grids(state);
    grid_header header;
    if (!show_outcome(ui, read_grid(ui, state.source_grid.values, header, "", input_path)))
        return command_status::stopped;

    const format_change_names names = format_change_names_of(input_path);
    std::string output_path = names.proposed_name;
    std::string output_title;
    if (!ask_file_name(ui, output_path, output_title, save_mode, format_change_filter(names),
                       names.new_extension, "Save grid file"))
        return command_status::stopped;

    // The values are written, not codes left by an earlier command.
    state.source_grid.ready = false;
    const command_status written = write_tool_grid(ui, header, state.source_grid, output_path,
                                                   output_title, state.grid_options);
    release_shared_grids(state);
    ui.end_progress();
    return written;
}

}  // namespace

command_status command_change_format(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return change_format_steps(state, ui); });
}

}  // namespace velmora
