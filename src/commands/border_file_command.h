#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Create Border File": reads a source-point grid, prepares its codes
// (directions rounded to whole degrees) and writes a grid of the same area in
// which only the border cells of every source area keep their code; all
// other cells, the outermost rows and columns included, are -1. source_grid
// is left holding the border codes, also when the save dialog is cancelled.
command_status command_border(program_state& state, platform& ui);

}  // namespace velmora
