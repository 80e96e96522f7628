#include "commands/change_format_command.h"

#include "commands/output_checks.h"
#include "commands/tool_memory.h"
#include "grids/file_dialogs.h"
#include "grids/geographic_dem.h"
#include "grids/grid_reading.h"
#include "grids/grid_reprojection.h"
#include "tools/format_change_names.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

void release_shared_grids(program_state& state) {
    state.dem_values.release();
    state.source_grid.values.release();
    state.source_grid.codes.release();
}

// The reprojection asked for, or for a grid in degrees the one the window's
// prompt gives: no target when the grid is kept as it is.
reprojection_request reprojection_of(const program_state& state, const grid_header& header) {
    if (!state.reprojection.target_system.empty() || !state.ask_reprojection ||
        !is_geographic_system(header.coordinate_system))
        return state.reprojection;
    return state.ask_reprojection(header);
}

command_status change_format_steps(program_state& state, platform& ui) {
    std::string input_path;
    if (!ask_existing_grid(ui, input_path, tool_grid_filter_societe, "Open grid file"))
        return command_status::stopped;

    release_shared_grids(state);
    grid_header header;
    if (!show_outcome(ui, read_grid(ui, state.source_grid.values, header, "", input_path)))
        return command_status::stopped;
    if (const reprojection_request request = reprojection_of(state, header);
        !request.target_system.empty()) {
        value_grid reprojected;
        grid_header reprojected_header;
        if (!show_outcome(ui, reproject_grid(state.source_grid.values, header, request, reprojected,
                                             reprojected_header)))
            return command_status::stopped;
        state.source_grid.values = std::move(reprojected);
        header = reprojected_header;
    }

    const format_change_names names = format_change_names_of(input_path);
    std::string output_path = names.proposed_name;
    std::string output_title;
    if (!ask_file_name(ui, output_path, output_title, save_mode, format_change_filter(names),
                       names.new_extension, "Save grid file"))
        return command_status::stopped;
    if (!output_apart_from_input(ui, input_path, output_path)) {
        release_shared_grids(state);
        return command_status::stopped;
    }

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
