#pragma once
#include "commands/program_state.h"
#include "platform/outcome.h"
#include "platform/progress_sink.h"

namespace velmora {

// "Run" over the project parameters of the state, already validated from the
// window's fields: reads the DEM and the source grid, checks their area,
// prepares the sources (thinned to their borders when use_all_values is 0),
// propagates the cones with the state's engine options into result_grid and
// writes it to the project's output file, in the format its ending names,
// with the state's grid options. Then releases the DEM and the source grid
// and leaves the progress display to be ended once the messages are seen;
// the warnings of the result go with the success. A folder where the output
// cannot be created is refused before the work, as not_written. An early
// refusal (reading,
// area, source values) leaves the grids and the display as the refusing
// step left them; a grid too large for the memory releases every grid.
// Nothing is shown and nothing is thrown but work_stopped.
outcome run_project(program_state& state, progress_sink& progress);

}  // namespace velmora
