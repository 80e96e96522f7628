#include "commands/border_file_command.h"

#include "commands/output_checks.h"
#include "commands/tool_memory.h"
#include "engine/find_source_border.h"
#include "engine/prepare_sources.h"
#include "tools/source_marks.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

using namespace source_marks;

command_status border_steps(program_state& state, platform& ui) {
    grid_header header;
    std::string input_path;
    if (!open_source_point_grid(ui, state.source_grid.values, header, input_path))
        return command_status::stopped;
    if (!prepare_sources(state.source_grid, header, "", unused_fill_value, direction_mode, ui))
        return command_status::stopped;

    code_grid border_map;
    find_source_border(state.source_grid.codes, border_map, header, interior_mark, border_mark,
                       outside_mark, true, ui);
    // The cells that are no border now hold -1.
    header.zmin = outside_mark;

    const command_status written = save_tool_grid(
        ui, header, state.source_grid, "Save border cliff source point grid file", {input_path});
    // Without a chosen name the progress display stays as it is.
    if (written != command_status::stopped) ui.end_progress();
    return written;
}

}  // namespace

command_status command_border(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return border_steps(state, ui); });
}

}  // namespace velmora
