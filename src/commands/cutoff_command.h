#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Cut off file": reads a grid, asks for a threshold ("Value cut
// off") and a replacement ("New value"), replaces every value below the
// threshold and writes the grid to a new file in the format its name's
// ending says. An empty answer to either prompt releases the values and
// ends; a cancelled save dialog leaves the changed values in source_grid.
command_status command_cutoff(program_state& state, platform& ui);

}  // namespace velmora
