#include "commands/run_command.h"

#include "commands/project_commands.h"
#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/grid_memory_guard.h"
#include "project/provenance.h"

namespace velmora {

namespace {

command_status run_steps(program_state& state, platform& ui) {
    if (!validate_state(state, ui)) return command_status::stopped;

    release_run_grids(state);
    if (!load_sources_over_dem(state, ui)) return command_status::stopped;

    // A folder where the output cannot be created is found before the work,
    // with the message the write would give.
    if (!output_can_be_created(ui, state.parameters.output_file_name)) {
        ui.end_progress();
        release_run_grids(state);
        return command_status::not_written;
    }

    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  cone_parameters_of(state.parameters), ui, state.engine);

    // The output file is created or replaced only now, after the whole computation.
    const command_status status =
        write_result(state, ui, state.parameters.output_file_name, 1,
                     run_records(state, "run", run_parameter_records(state.parameters)));
    ui.end_progress();
    release_run_grids(state);
    if (status == command_status::done)
        show_run_warnings(state, ui, state.parameters.output_file_name);
    return status;
}

}  // namespace

command_status run_cone_command(program_state& state, platform& ui) {
    return run_within_memory(
        ui, [&] { return run_steps(state, ui); }, [&] { release_command_grids(state); });
}

}  // namespace velmora
