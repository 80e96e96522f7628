#pragma once

#include "engine/slope_distribution.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// Turns a reach-angle map (rows 0..nrows-1, columns 0..ncols-1 of the
// header) into probabilities of reach, single precision. A cell that holds
// no angle (the header's nodata, -1, or anything outside 0–90) gets -1.
// Sets the header's zmin to -1 and zmax to the largest probability (0 when
// there is none). Shows "Probability Nb line: r / nrows" after each row.
// Throws std::bad_alloc.
void reach_probability(const value_grid& angles, grid_header& header, const slope_distribution& d,
                       value_grid& probabilities, progress_sink& progress);

}  // namespace velmora
