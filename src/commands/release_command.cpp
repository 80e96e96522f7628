#include "commands/release_command.h"

#include <optional>
#include <string>

#include "commands/output_checks.h"
#include "commands/tool_memory.h"
#include "engine/empty_dem_cells.h"
#include "grids/file_dialogs.h"
#include "grids/geographic_dem.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "project/provenance.h"
#include "tools/number_prompt.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

bool refused(platform& ui, const release_options& options) {
    const auto problem = release_options_problem(options);
    if (!problem) return false;
    ui.show_message(*problem, message_icon::critical, application_title);
    return true;
}

// Reads the DEM, finds the release areas and asks where to write them.
command_status release_steps(program_state& state, platform& ui, const std::string& dem_path,
                             const release_options& options) {
    std::string path;
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, tool_grid_filter, tool_grid_extension,
                       "Save release area source point grid file"))
        return command_status::stopped;
    if (!output_apart_from_input(ui, dem_path, path)) return command_status::stopped;

    grid_header header;
    if (!show_outcome(ui,
                      read_grid(ui, state.dem_values, header, file_name_of(dem_path), dem_path)))
        return command_status::stopped;
    if (!show_outcome(ui, refuse_geographic_dem(header))) return command_status::stopped;
    mark_empty_dem_cells(state.dem_values, header, header.nodata);
    coded_grid sources;
    sources.ready = true;
    find_release_areas(state.dem_values, header, options, sources.codes, ui);
    state.dem_values.release();

    grid_write_options how;
    grid_metadata parameters = {{"MIN_SLOPE", short_form(options.min_slope)},
                                {"MAX_SLOPE", short_form(options.max_slope)}};
    if (options.by_aspect) {
        parameters.push_back({"ASPECT", short_form(options.aspect)});
        parameters.push_back({"HALF_WIDTH", short_form(options.half_width)});
    }
    parameters.push_back({"MIN_CELLS", std::to_string(options.min_cells)});
    how.records_beside = true;
    how.metadata = provenance_records("release", parameters, {{"DEM", dem_path}});
    const command_status written = write_tool_grid(ui, header, sources, path, file_title, how);
    ui.end_progress();
    if (written == command_status::done) {
        const std::string warning = no_release_warning(header, file_name_of(path));
        if (!warning.empty()) ui.show_warning(warning);
    }
    return written;
}

}  // namespace

command_status release_areas_command(program_state& state, platform& ui,
                                     const release_options& options) {
    if (refused(ui, options)) return command_status::stopped;
    return run_tool_steps(state, ui, [&] {
        std::string dem_path;
        if (!ask_existing_grid(ui, dem_path, tool_grid_filter, "Open DEM file"))
            return command_status::stopped;
        return release_steps(state, ui, dem_path, options);
    });
}

command_status command_release_areas(program_state& state, platform& ui) {
    return run_tool_steps(state, ui, [&] {
        std::string dem_path;
        if (!ask_existing_grid(ui, dem_path, tool_grid_filter, "Open DEM file"))
            return command_status::stopped;
        const std::optional<float> slope = ask_single_number(ui, "Minimum slope (degrees)");
        if (!slope) return command_status::stopped;
        release_options options;
        options.min_slope = *slope;
        if (refused(ui, options)) return command_status::stopped;
        return release_steps(state, ui, dem_path, options);
    });
}

}  // namespace velmora
