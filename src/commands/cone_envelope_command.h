#pragma once
#include <string>

#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Cone envelope + Topo. of project": runs the project as "Run" does
// but in the envelope mode: every cell gets the highest cone surface over
// it, or the DEM where that is higher, -1 where neither is above 0. The grid
// goes to path; the project's output file and its output type are not
// touched. Ends the progress display and releases the DEM and the source
// grid. A refusal on the way (reading, area, source values) leaves the grids
// as the refusing step left them. The caller has validated the window's
// fields (validate_state). Nothing is thrown.
command_status cone_envelope_to(program_state& state, platform& ui, const std::string& path);

}  // namespace velmora
