/*
 * Runs the loaded project once in envelope mode and writes the result to a path given by the
 * caller. It reuses the steps of an ordinary run: load the sources over the DEM, compute the
 * cones, write, survey the reach, then warn. The grids live in the shared program state, so they
 * are released at the start and again once the survey has read them.
 */
#include "commands/cone_envelope_command.h"

#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/cone_mode.h"
#include "engine/grid_memory_guard.h"
#include "project/provenance.h"

namespace velmora {

namespace {

command_status envelope_steps(program_state& state, platform& ui, const std::string& path) {
    release_run_grids(state);
    if (!show_outcome(ui, load_sources_over_dem(state, ui))) return command_status::stopped;

    state.result_grid.ready = false;
    cone_parameters parameters = cone_parameters_of(state.parameters);
    // The mode is set on a local copy, so the project's own parameters stay as they are.
    parameters.mode = cone_mode::envelope;
    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  parameters, ui, state.engine);

    const command_status status =
        write_result(state, ui, path, 1,
                     run_records(state, "envelope", run_parameter_records(state.parameters)));
    ui.end_progress();
    // The survey compares the result with the DEM values, so it has to run before
    // release_run_grids.
    const reach_survey reach = survey_envelope(state.result_grid.values, state.dem_values,
                                               state.result_header, state.run_sources);
    release_run_grids(state);
    outcome warned;
    // Warnings are about a written grid; after a failed write the outcome shown is empty.
    if (status == command_status::done) add_run_warnings(state, warned, path, reach);
    static_cast<void>(show_outcome(ui, warned));
    return status;
}

}  // namespace

command_status cone_envelope_to(program_state& state, platform& ui, const std::string& path) {
    return run_within_memory(
        ui, [&] { return envelope_steps(state, ui, path); }, [&] { release_command_grids(state); });
}

}  // namespace velmora
