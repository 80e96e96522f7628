#include "commands/reach_angle_command.h"

#include <cstdint>
#include <string>

#include "commands/project_commands.h"
#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/grid_memory_guard.h"
#include "grids/file_dialogs.h"
#include "grids/number_text.h"
#include "project/provenance.h"

namespace velmora {

namespace {

constexpr std::int32_t reach_angle_method = 5;
// Angles keep their precision: 1e-4° is the tolerance of the slope they answer.
constexpr int angle_decimals = 4;

constexpr const char* angle_filter =
    "File (*.asc)|*.ASC|All files (*.grd)|*.GRD|All files (*.*)|*.*";
constexpr const char* angle_extension = "asc";
constexpr const char* angle_title = "Save reach-angle map";

command_status angle_steps(program_state& state, platform& ui, double lowest_slope) {
    if (!(lowest_slope > 0 && lowest_slope < 90)) {
        ui.show_message("Lowest cone slope " + short_form(lowest_slope) +
                            ": it must lie between 0 and 90 degrees",
                        message_icon::critical, application_title);
        return command_status::stopped;
    }
    if (!validate_state(state, ui)) return command_status::stopped;

    std::string path;
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, angle_filter, angle_extension, angle_title))
        return command_status::stopped;

    release_run_grids(state);
    if (!load_sources_over_dem(state, ui)) return command_status::stopped;

    cone_parameters parameters = cone_parameters_of(state.parameters);
    parameters.method = reach_angle_method;
    parameters.cone_angle = lowest_slope;
    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  parameters, ui, state.engine);

    const command_status status = write_result(
        state, ui, path, angle_decimals,
        run_records(state, "angles", angle_map_parameter_records(state.parameters, lowest_slope)));
    ui.end_progress();
    release_run_grids(state);
    return status;
}

}  // namespace

command_status reach_angle_command(program_state& state, platform& ui, double lowest_slope) {
    return run_within_memory(
        ui, [&] { return angle_steps(state, ui, lowest_slope); },
        [&] { release_command_grids(state); });
}

}  // namespace velmora
