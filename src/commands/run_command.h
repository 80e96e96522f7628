#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// The main window's "Run": validates the window's fields into the project
// parameters, reads the DEM and the source grid, checks their area, prepares
// the sources (thinned to their borders when use_all_values is 0),
// propagates the cones with the state's engine options into result_grid and
// writes it to the project's output file, in the format its ending names.
// Then ends the progress display and releases the DEM and the source grid.
// An early end (validation, reading, area, source values) leaves the grids
// and the progress display as the refusing step left them. Every message
// goes through ui; nothing is thrown.
command_status run_cone_command(program_state& state, platform& ui);

}  // namespace velmora
