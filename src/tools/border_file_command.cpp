/*
 * Turns a source grid picked by the user into a map of source borders and writes it to a file the
 * user names. The grid stays in state.source_grid from reading to writing, and its header travels
 * beside it in a local variable. A step that is refused or fails ends the sequence with stopped,
 * before any later step runs.
 */
#include "tools/border_file_command.h"

#include "engine/find_source_border.h"
#include "engine/prepare_sources.h"
#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
#include "tools/source_marks.h"
#include "tools/tool_files.h"
#include "tools/tool_memory.h"

namespace velmora {

namespace {

using namespace source_marks;

command_status border_steps(program_state& state, platform& ui) {
    std::string source_path;
    if (!ask_existing_grid(ui, source_path, tool_grid_filter, "Open source point grid file"))
        return command_status::stopped;

    grid_header header;
    if (!read_grid(ui, state.source_grid.values, header, "", source_path))
        return command_status::stopped;
    // Has to come between the read and the border search: read_grid is given the values, while the
    // search works on the codes.
    if (!prepare_sources(state.source_grid, header, "", unused_fill_value, direction_mode, ui))
        return command_status::stopped;

    code_grid border_map;
    find_source_border(state.source_grid.codes, border_map, header, interior_mark, border_mark,
                       outside_mark, true, ui);
    // The cells that are no border now hold -1.
    header.zmin = outside_mark;

    std::string output_path;
    std::string output_title;
    if (!ask_file_name(ui, output_path, output_title, save_mode, tool_grid_filter,
                       tool_grid_extension, "Save border cliff source point grid file"))
        return command_status::stopped;
    // The status is kept so that the progress display is ended after the write, whatever its
    // outcome.
    const command_status written =
        write_tool_grid(ui, header, state.source_grid, output_path, output_title);
    ui.end_progress();
    return written;
}

}  // namespace

command_status command_border(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return border_steps(state, ui); });
}

}  // namespace velmora
