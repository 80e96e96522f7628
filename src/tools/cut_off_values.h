#pragma once
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// Replaces every value below threshold (rows 0..nrows-1, columns
// 0..ncols-1 of the header) by replacement; a value equal to the threshold
// stays. zmin is lowered to the replacement when it lies above it; zmax is
// left as it was, even below the replacement. With keep_nodata, cells that
// hold the header's NODATA value stay empty instead (a velocity grid keeps
// its unreached cells).
void cut_off_values(value_grid& values, grid_header& header, float threshold, float replacement,
                    bool keep_nodata = false);

}  // namespace velmora
