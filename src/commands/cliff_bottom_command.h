#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Create bottom of cliff file": reads a DEM and a source-point grid
// of the same area and writes a source-point grid that keeps only the border
// cells on the downhill side of every source area (find_cliff_bottom), with
// their direction codes; all other cells are -1. Leaves dem_values loaded and
// source_grid holding the direction codes.
command_status command_cliff_bottom(program_state& state, platform& ui);

}  // namespace velmora
