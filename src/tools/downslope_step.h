#pragma once
#include <cstdint>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The downhill direction of a DEM cell as one step along the columns and one
// along the rows, each +1 or -1: always a diagonal. column_step 0 means the
// DEM has no data around the cell; row_step is then 0 as well.
struct downslope {
    std::int32_t column_step = 0;
    std::int32_t row_step = 0;
};

// The direction in which the ground falls at cell (r, c), from the upward
// surface normal estimated by central differences over the four row and
// column neighbours. A NODATA value (within area_tolerance of the header's
// nodata) at (r, c), (r, c+1), (r+1, c) or (r+1, c+1) gives no direction.
// Level ground gives column +1, row -1. Needs 1 <= r <= nrows-2 and
// 1 <= c <= ncols-2.
downslope downslope_step(const value_grid& dem, const grid_header& header, std::int32_t r,
                         std::int32_t c);

}  // namespace velmora
