#include "engine/run_command.h"

#include <new>
#include <stdexcept>

#include "engine/compute_cones.h"
#include "engine/run_steps.h"
#include "project/validate_data.h"

namespace velmora {

namespace {

command_status run_steps(program_state& state, platform& ui) {
    if (!validate_data(state, ui)) return command_status::stopped;

    release_run_grids(state);
    if (!load_sources_over_dem(state, ui)) return command_status::stopped;

    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  state.parameters, ui, state.engine);

    // The output file is created or replaced only now, after the whole computation.
    const command_status status = write_result(state, ui, state.parameters.output_file_name);
    ui.end_progress();
    release_run_grids(state);
    return status;
}

// Grids too large for the memory: give back what was taken, so the window
// can go on with smaller work.
command_status out_of_memory(program_state& state, platform& ui) {
    release_run_grids(state);
    state.result_grid.release();
    ui.show_message("Not enough memory for the grids!", message_icon::critical);
    ui.end_progress();
    return command_status::stopped;
}

}  // namespace

command_status run_cone_command(program_state& state, platform& ui) {
    try {
        return run_steps(state, ui);
    } catch (const std::bad_alloc&) {
        return out_of_memory(state, ui);
    } catch (const std::length_error&) {
        return out_of_memory(state, ui);
    }
}

}  // namespace velmora
