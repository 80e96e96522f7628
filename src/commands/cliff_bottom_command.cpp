#include "commands/cliff_bottom_command.h"

#include "commands/output_checks.h"
#include "commands/run_steps.h"
#include "commands/tool_memory.h"
#include "engine/empty_dem_cells.h"
#include "engine/find_source_border.h"
#include "engine/prepare_sources.h"
#include "engine/same_area.h"
#include "grids/coordinate_system.h"
#include "grids/file_dialogs.h"
#include "grids/geographic_dem.h"
#include "grids/grid_reading.h"
#include "grids/metre_units.h"
#include "tools/find_cliff_bottom.h"
#include "tools/source_marks.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

using namespace source_marks;

// From the DEM's dialog to the area check; inputs gets the paths of the
// files read. False when a step ended the command; its message has been shown.
[[nodiscard]] bool read_dem_and_sources(program_state& state, platform& ui, grid_header& dem_header,
                                        grid_header& source_header, std::string& source_name,
                                        std::vector<std::string>& inputs) {
    std::string dem_path;
    std::string file_title;
    if (!ask_file_name(ui, dem_path, file_title, open_mode, tool_grid_filter_societe,
                       tool_grid_extension, "Open DEM grid file")) {
        ui.end_progress();
        return false;
    }
    if (!ui.file_exists(dem_path)) {
        ui.show_message(dem_path + " Does not exists!", message_icon::critical);
        return false;
    }
    inputs.push_back(dem_path);

    state.dem_values.release();
    state.source_grid.values.release();
    state.source_grid.codes.release();
    if (!show_outcome(
            ui, read_grid(ui, state.dem_values, dem_header, file_name_of(dem_path), dem_path)))
        return false;
    if (!show_outcome(ui, refuse_geographic_dem(dem_header))) return false;

    std::string source_path;
    if (!ask_existing_grid(ui, source_path, tool_grid_filter, "Open source point grid file"))
        return false;
    source_name = file_name_of(source_path);
    inputs.push_back(source_path);
    if (!show_outcome(
            ui, read_grid(ui, state.source_grid.values, source_header, source_name, source_path)))
        return false;

    take_lattice_as_dems(dem_header, source_header);
    if (!same_area(dem_header, source_header)) {
        ui.show_message(not_same_area_text, message_icon::critical);
        return false;
    }
    if (!show_outcome(ui, join_coordinate_systems(dem_header, source_header))) return false;
    mark_empty_dem_cells(state.dem_values, dem_header, source_header.nodata);
    return true;
}

// From the preparation of the sources to the written file; the caller ends
// the progress display.
command_status keep_cliff_bottom(program_state& state, platform& ui, grid_header& source_header,
                                 const std::string& source_name,
                                 const std::vector<std::string>& inputs) {
    if (!prepare_sources(state.source_grid, source_header, source_name, unused_fill_value,
                         direction_mode, ui))
        return command_status::stopped;
    // The result holds -1 wherever no foot of an area lies.
    source_header.zmin = outside_mark;

    code_grid border_map;
    find_source_border(state.source_grid.codes, border_map, source_header, interior_mark,
                       border_mark, outside_mark, false, ui);
    coded_grid bottom;
    find_cliff_bottom(state.dem_values, border_map, state.source_grid.codes, bottom.codes,
                      source_header, outside_mark, border_mark, outside_mark, ui);
    bottom.ready = true;

    return save_tool_grid(ui, source_header, bottom, "Save bottom cliff source point grid file",
                          inputs);
}

command_status cliff_bottom_steps(program_state& state, platform& ui) {
    grid_header dem_header;
    grid_header source_header;
    std::string source_name;
    std::vector<std::string> inputs;
    if (!read_dem_and_sources(state, ui, dem_header, source_header, source_name, inputs))
        return command_status::stopped;
    const command_status status = keep_cliff_bottom(state, ui, source_header, source_name, inputs);
    ui.end_progress();
    return status;
}

}  // namespace

command_status command_cliff_bottom(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] { return cliff_bottom_steps(state, ui); });
}

}  // namespace velmora
