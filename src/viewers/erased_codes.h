#pragma once
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "viewers/pixel_array.h"

namespace velmora {

// Takes the eraser's painting into the codes: a source cell (code 0 or more)
// whose block centre reads back white becomes -1. Cells already -1 stay so,
// whatever colour their block has. Answers the number of cells erased.
int erase_painted_cells(const grid_header& header, const pixel_array& read_back, code_grid& codes);

}  // namespace velmora
