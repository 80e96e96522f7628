#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Cone envelope + Topo. of project": validates the window's fields,
// asks for the file to write, then runs the project as "Run" does but in the
// envelope mode (method 4): every cell gets the highest cone surface over it,
// or the DEM where that is higher, -1 where neither is above 0. The grid goes
// to the chosen file; the project's output file is not touched. Ends the
// progress display and releases the DEM and the source grid. method is back
// at its value on every way out. A cancelled dialog ends the command with
// nothing read; a refusal on the way (reading, area, source values) leaves
// the grids as the refusing step left them. Nothing is thrown.
command_status cone_envelope_command(program_state& state, platform& ui);

}  // namespace velmora
