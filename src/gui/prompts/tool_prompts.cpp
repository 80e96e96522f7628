/*
 * Runs the tools that turn one grid file into another: dialogs first, then the computation, then
 * the save dialog and the write. The public commands wrap their steps in run_tool_steps, which
 * ends a tool with a message when a grid does not fit in memory. Most steps work in the shared
 * source_grid and dem_values of program_state, so what one tool leaves there is what the next one
 * finds. Releasing those grids at the right moment is therefore part of the steps.
 */
#include "prompts/tool_prompts.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/border_file_command.h"
#include "commands/change_format_command.h"
#include "commands/cliff_bottom_command.h"
#include "commands/cutoff_command.h"
#include "commands/output_checks.h"
#include "commands/release_command.h"
#include "grids/geographic_dem.h"
#include "grids/grid_reading.h"
#include "platform/file_dialogs.h"
#include "prompts/project_files.h"
#include "prompts/tool_dialogs.h"
#include "prompts/tool_memory.h"
#include "tools/format_change_names.h"
#include "tools/number_prompt.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

// Without a chosen name the progress display stays as it is.
command_status ended_unless_stopped(platform& ui, command_status written) {
    // stopped also covers an output refused for being one of the inputs; with another status the
    // write was tried and the display is ended.
    if (written != command_status::stopped) ui.end_progress();
    return written;
}

command_status cutoff_steps(program_state& state, platform& ui) {
    grid_header header;
    std::string input_path;
    if (!open_source_point_grid(ui, state.source_grid.values, header, input_path))
        return command_status::stopped;

    cutoff_options options;
    options.keep_nodata = state.cutoff_keeps_nodata;
    const std::optional<float> threshold = ask_single_number(ui, "Value cut off");
    if (!threshold) {
        // Giving up at this prompt releases the values just read, as the tool has not changed them
        // yet and nothing will be saved.
        state.source_grid.values.release();
        return command_status::stopped;
    }
    options.below = *threshold;
    const std::optional<float> replacement = ask_single_number(ui, "New value");
    if (!replacement) {
        state.source_grid.values.release();
        return command_status::stopped;
    }
    options.value = *replacement;

    cut_off_grid(state.source_grid, header, options);
    // The project's files join the input as forbidden outputs, so the result cannot replace the
    // DEM or the sources. The records keep the input's path and both numbers of the cut.
    return ended_unless_stopped(ui, save_tool_grid(ui, header, state.source_grid,
                                                   "Save border cliff source point grid file",
                                                   with_project_files(state, {input_path}),
                                                   cutoff_records(input_path, options)));
}

command_status border_steps(program_state& state, platform& ui) {
    grid_header header;
    std::string input_path;
    if (!open_source_point_grid(ui, state.source_grid.values, header, input_path))
        return command_status::stopped;
    // Works in source_grid itself: the grid handed to the save below is the one that was read, now
    // with its border codes.
    if (!show_outcome(ui, keep_source_borders(state.source_grid, header, ui)))
        return command_status::stopped;
    return ended_unless_stopped(
        ui,
        save_tool_grid(ui, header, state.source_grid, "Save border cliff source point grid file",
                       with_project_files(state, {input_path}), border_records(input_path)));
}

// From the DEM's dialog to the area check. False when a step ended the
// command; its message has been shown.
[[nodiscard]] bool read_dem_and_sources(program_state& state, platform& ui, grid_header& dem_header,
                                        grid_header& source_header, std::string& source_name,
                                        std::vector<std::string>& inputs) {
    // The project's DEM is the proposal. Choosing another file changes this copy and leaves the
    // project's parameters alone.
    std::string dem_path = state.parameters.dem_file_name;
    std::string file_title;
    if (!ask_file_name(ui, dem_path, file_title, open_mode, tool_grid_filter_societe,
                       tool_grid_extension, "Open DEM grid file")) {
        ui.end_progress();
        return false;
    }
    if (!ui.file_exists(dem_path)) return show_outcome(ui, missing_input(dem_path));
    // The DEM goes in first and the sources second; cliff_bottom_steps takes them by these
    // positions for its records.
    inputs.push_back(dem_path);

    // Old grids go before the new ones are read, so both need not fit in memory together. This
    // waits until a DEM is chosen and found, so a cancelled first dialog leaves the shared grids
    // as they were.
    state.dem_values.release();
    state.source_grid.values.release();
    state.source_grid.codes.release();
    if (!show_outcome(ui, read_dem_grid(ui, state.dem_values, dem_header, dem_path))) return false;

    // A cancel from here on leaves the new DEM loaded in dem_values.
    std::string source_path = state.parameters.source_file_name;
    if (!ask_existing_grid(ui, source_path, tool_grid_filter, "Open source point grid file"))
        return false;
    // The bare file name is for display; the full path is what gets read and recorded.
    source_name = file_name_of(source_path);
    inputs.push_back(source_path);
    if (!show_outcome(
            ui, read_grid(ui, state.source_grid.values, source_header, source_name, source_path)))
        return false;
    // Both headers are known at this point, so grids that do not fit together are refused before
    // the search for cliff bottoms starts.
    return show_outcome(ui, sources_over_dem(state.dem_values, dem_header, source_header));
}

command_status cliff_bottom_steps(program_state& state, platform& ui) {
    grid_header dem_header;
    grid_header source_header;
    std::string source_name;
    std::vector<std::string> inputs;
    if (!read_dem_and_sources(state, ui, dem_header, source_header, source_name, inputs))
        return command_status::stopped;
    coded_grid bottom;
    // Holds when the search fails; the save replaces it with its own status.
    command_status status = command_status::stopped;
    // The codes of the cliff bottom go into a local grid with the source grid's header, apart from
    // what the search leaves in source_grid.
    if (show_outcome(ui, find_cliff_bottom_codes(state.dem_values, state.source_grid, source_header,
                                                 source_name, bottom, ui)))
        status = save_tool_grid(
            ui, source_header, bottom, "Save bottom cliff source point grid file",
            with_project_files(state, inputs), cliff_bottom_records(inputs.at(0), inputs.at(1)));
    // Ends the display even after a cancelled save, unlike ended_unless_stopped, because the
    // search has already run.
    ui.end_progress();
    return status;
}

// Empties the DEM values and both parts of the source grid. The ready flag is not touched, which
// is why change_format_steps sets it before writing.
void release_shared_grids(program_state& state) {
    state.dem_values.release();
    state.source_grid.values.release();
    state.source_grid.codes.release();
}

// The reprojection asked for, or for a grid in degrees the one the window's
// prompt gives: no target when the grid is kept as it is.
reprojection_request reprojection_of(const program_state& state, const grid_header& header) {
    // The request in the state is used when it names a target, when no prompt is installed, or
    // when the grid is not in degrees. In the last two cases its target is empty, so the grid
    // stays as it is.
    if (!state.reprojection.target_system.empty() || !state.ask_reprojection ||
        !is_geographic_system(header.coordinate_system))
        return state.reprojection;
    return state.ask_reprojection(header);
}

command_status change_format_steps(program_state& state, platform& ui) {
    std::string input_path;
    if (!ask_existing_grid(ui, input_path, tool_grid_filter_societe, "Open grid file"))
        return command_status::stopped;

    // Waits until an input is chosen, so a cancelled open dialog leaves the grids of an earlier
    // tool in place.
    release_shared_grids(state);
    grid_header header;
    if (!show_outcome(ui, read_grid(ui, state.source_grid.values, header, "", input_path)))
        return command_status::stopped;
    // Settled before the save dialog, so a refused reprojection asks for no file name. The request
    // is kept because the records written with the output name it.
    const reprojection_request reprojection = reprojection_of(state, header);
    if (!show_outcome(ui, reproject_as_asked(state.source_grid.values, header, reprojection)))
        return command_status::stopped;

    const format_change_names names = format_change_names_of(input_path);
    std::string output_path = names.proposed_name;
    std::string output_title;
    if (!ask_file_name(ui, output_path, output_title, save_mode, format_change_filter(names),
                       names.new_extension, "Save grid file"))
        return command_status::stopped;
    // The input need not belong to the project, so it is compared on its own, before the project's
    // files. The first refusal skips the second check and shows one message.
    if (!show_outcome(ui, output_apart_from_input(input_path, output_path)) ||
        !show_outcome(ui, output_apart_from_project(state, output_path))) {
        // A refused name gives the grids back, whereas a cancelled dialog just above leaves the
        // values loaded.
        release_shared_grids(state);
        return command_status::stopped;
    }

    // The values are written, not codes left by an earlier command.
    state.source_grid.ready = false;
    // A copy of the window's options, so the records of this conversion do not stay behind in the
    // state for later writes.
    grid_write_options how = state.grid_options;
    how.metadata = format_change_records(input_path, reprojection, header);
    const outcome written =
        write_tool_grid(ui, header, state.source_grid, output_path, output_title, how);
    static_cast<void>(show_outcome(ui, written));
    // Runs after a failed write too; the outcome was kept in written, so the status survives the
    // release.
    release_shared_grids(state);
    ui.end_progress();
    return written.status();
}

// Passes paths on and loads nothing into the shared grids, which is why the state can be const
// here.
command_status release_steps(const program_state& state, platform& ui,
                             const release_options& options, const std::string& dem_path) {
    std::string path = proposed_beside_project(state, "release.asc");
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, tool_grid_filter, tool_grid_extension,
                       "Save release area source point grid file"))
        return command_status::stopped;
    // Covers the project's files. A DEM chosen from elsewhere is not among them, and
    // write_release_areas compares that one with the output itself.
    if (!show_outcome(ui, output_apart_from_project(state, path))) return command_status::stopped;
    const outcome written = write_release_areas(dem_path, path, file_title, options, ui);
    static_cast<void>(show_outcome(ui, written));
    return written.status();
}

}  // namespace

command_status command_cutoff(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return cutoff_steps(state, ui); });
}

command_status command_border(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return border_steps(state, ui); });
}

command_status command_cliff_bottom(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return cliff_bottom_steps(state, ui); });
}

command_status command_change_format(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return change_format_steps(state, ui); });
}

command_status release_areas_command(program_state& state, platform& ui,
                                     const release_options& options) {
    // Needs no memory guard, as no grid has been loaded yet.
    if (!show_outcome(ui, release_options_refusal(options))) return command_status::stopped;
    return run_tool_steps(state, ui, [&] {
        // Starts the dialog at the project's DEM; the choice stays local to this command.
        std::string dem_path = state.parameters.dem_file_name;
        if (!ask_existing_grid(ui, dem_path, tool_grid_filter, "Open DEM file"))
            return command_status::stopped;
        return release_steps(state, ui, options, dem_path);
    });
}

}  // namespace velmora
