#pragma once
#include "grids/grid_header.h"

namespace velmora {

// True when both headers describe the same lattice of cells: equal ncols and
// nrows, and xmin, xmax, ymin, ymax each within area_tolerance (the
// difference rounded to single precision). Cell sizes, value ranges and
// nodata are not compared. Shows nothing; callers report a difference.
[[nodiscard]] bool same_area(const grid_header& first, const grid_header& second);

}  // namespace velmora
