/*
 * Replaces the low values of a grid picked by the user and writes the result to a file the user
 * names. The two numbers are asked for once the grid has been read, and the output name once the
 * values are changed, so the work is done in memory in state.source_grid before anything is
 * written.
 */
#include "tools/cutoff_command.h"

#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
#include "tools/cut_off_values.h"
#include "tools/number_prompt.h"
#include "tools/tool_files.h"
#include "tools/tool_memory.h"

namespace velmora {

namespace {

command_status cutoff_steps(program_state& state, platform& ui) {
    std::string input_path;
    if (!ask_existing_grid(ui, input_path, tool_grid_filter, "Open source point grid file"))
        return command_status::stopped;

    grid_header header;
    if (!read_grid(ui, state.source_grid.values, header, "", input_path))
        return command_status::stopped;

    const std::optional<float> threshold = ask_single_number(ui, "Value cut off");
    if (!threshold) {
        // Without a number the values just read are of no further use and are released before
        // stopping.
        state.source_grid.values.release();
        return command_status::stopped;
    }
    const std::optional<float> replacement = ask_single_number(ui, "New value");
    if (!replacement) {
        state.source_grid.values.release();
        return command_status::stopped;
    }

    // keep_nodata stays false here, so empty cells are treated like others: with threshold 0 and
    // new value -1, a NODATA cell of -9999 becomes -1, while a cell holding 0 stays.
    cut_off_values(state.source_grid.values, header, *threshold, *replacement);
    // The values are written, not codes left by an earlier command.
    state.source_grid.ready = false;

    std::string output_path;
    std::string output_title;
    if (!ask_file_name(ui, output_path, output_title, save_mode, tool_grid_filter,
                       tool_grid_extension, "Save border cliff source point grid file"))
        return command_status::stopped;
    const command_status written =
        write_tool_grid(ui, header, state.source_grid, output_path, output_title);
    ui.end_progress();
    return written;
}

}  // namespace

command_status command_cutoff(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return cutoff_steps(state, ui); });
}

}  // namespace velmora
