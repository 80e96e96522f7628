#include "commands/run_command.h"

#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/grid_memory_guard.h"
#include "project/provenance.h"

namespace velmora {

namespace {

outcome run_steps(program_state& state, progress_sink& progress) {
    release_run_grids(state);
    outcome said = load_sources_over_dem(state, progress);
    if (!said.ok()) return said;

    // A folder where the output cannot be created is found before the work,
    // with the message the write would give.
    if (!said.then(output_can_be_created(state.parameters.output_file_name)).ok()) {
        release_run_grids(state);
        return std::move(said).leaving(display_after::ended);
    }

    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  cone_parameters_of(state.parameters), progress, state.engine);

    // The output file is created or replaced only now, after the whole computation.
    said.then(
        write_result_grid(state, progress, state.parameters.output_file_name, 1,
                          run_records(state, "run", run_parameter_records(state.parameters))));
    release_run_grids(state);
    if (said.ok()) add_run_warnings(state, said, state.parameters.output_file_name);
    return std::move(said).leaving(display_after::ended);
}

}  // namespace

outcome run_project(program_state& state, progress_sink& progress) {
    return within_memory([&] { return run_steps(state, progress); },
                         [&] { release_command_grids(state); });
}

}  // namespace velmora
