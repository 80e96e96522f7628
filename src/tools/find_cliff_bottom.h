#pragma once
#include <cstdint>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// Keeps the border cells of the source areas that lie at the foot of their
// area: a cell marked border_mark in border_map is kept (result = its source
// code) when its downhill row neighbour or its downhill column neighbour
// (downslope_step) is marked outside_mark. Every other cell, the outermost
// rows and columns and the cells without DEM data around them get
// fill_value. result is sized nrows x ncols of the header. Progress:
// "Nb line:  r /  nrows" after each inner row r, at r/(nrows-2)*32000.
// Throws std::bad_alloc when the result cannot be allocated.
void find_cliff_bottom(const value_grid& dem, const code_grid& border_map,
                       const code_grid& source_codes, code_grid& result, const grid_header& header,
                       std::int32_t fill_value, std::int32_t border_mark, std::int32_t outside_mark,
                       progress_sink& progress);

}  // namespace velmora
