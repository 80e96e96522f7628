/*
 * Computes the reach-angle map of the opened project and writes it to a path of its own.
 * reach_angle_checks comes first and fills the state's parameters from the window's fields;
 * reach_angle_map then loads the sources over the DEM, runs the cones in reach-angle mode and
 * writes the result. Both work on the shared state, whose run grids are released before and after
 * the work.
 */
#include "commands/reach_angle_command.h"

#include "commands/project_commands.h"
#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/cone_mode.h"
#include "engine/grid_memory_guard.h"
#include "grids/number_text.h"
#include "project/provenance.h"

namespace velmora {

namespace {

// Angles keep their precision: 1e-4° is the tolerance of the slope they answer.
constexpr int angle_decimals = 4;

command_status angle_steps(program_state& state, platform& ui, const std::string& path,
                           double lowest_slope) {
    release_run_grids(state);
    if (!show_outcome(ui, load_sources_over_dem(state, ui))) return command_status::stopped;

    // The mode and the angle are changed in a local set of cone parameters, so the project's own
    // cone angle stays as it was.
    cone_parameters parameters = cone_parameters_of(state.parameters);
    parameters.mode = cone_mode::reach_angle;
    parameters.cone_angle = lowest_slope;
    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  parameters, ui, state.engine);

    const command_status status = write_result(
        state, ui, path, angle_decimals,
        run_records(state, "angles", angle_map_parameter_records(state.parameters, lowest_slope)));
    ui.end_progress();
    release_run_grids(state);
    // The warnings are shown after the display has ended, and those of the run are added only when
    // the map was written.
    outcome warned;
    if (status == command_status::done) add_run_warnings(state, warned, path);
    static_cast<void>(show_outcome(ui, warned));
    return status;
}

}  // namespace

command_status reach_angle_checks(program_state& state, platform& ui, double lowest_slope) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(lowest_slope > 0 && lowest_slope < 90)) {
        ui.show_message("Lowest cone slope " + short_form(lowest_slope) +
                            ": it must lie between 0 and 90 degrees",
                        message_icon::critical, application_title);
        return command_status::stopped;
    }
    if (!validate_state(state, ui)) return command_status::stopped;
    return command_status::done;
}

command_status reach_angle_map(program_state& state, platform& ui, const std::string& path,
                               double lowest_slope) {
    return run_within_memory(
        ui, [&] { return angle_steps(state, ui, path, lowest_slope); },
        [&] { release_command_grids(state); });
}

}  // namespace velmora
