#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Change format file": reads a grid file and writes its values and
// header again, as a Surfer grid or an ESRI grid as the chosen output name's
// ending says. The save dialog proposes the input's name with the other
// format's extension. The shared grids are released at the end of a written
// output; a cancelled save dialog leaves the values in source_grid.
command_status command_change_format(program_state& state, platform& ui);

}  // namespace velmora
