#pragma once
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// A DEM cell is empty when it holds the DEM's own NODATA (an ESRI
// NODATA_value, a Surfer blank, a GeoTIFF's NODATA or mask, which the
// readers turn into that NODATA) or the NODATA of the grid whose header the
// computation takes (the source grid's). The propagation tests only the
// latter, within a tolerance (is_nodata_cell); this gives every empty cell a
// value it takes as no ground.

// The value of an empty DEM cell under a header with this NODATA: the
// NODATA as a float when the propagation's test takes that for it, else
// not-a-number, which lies under no cone, is no source's ground and blocks
// no sight line (a NODATA no float holds: -3.4E+38, -9999.123).
[[nodiscard]] float empty_ground_value(double nodata);

// True for a cell the computations under that NODATA take as no ground:
// the NODATA (is_nodata_cell) or not-a-number.
[[nodiscard]] bool is_empty_ground(float z, double nodata);

// Gives every cell of dem that holds the DEM's own NODATA the value of an
// empty cell under engine_nodata (empty_ground_value); a DEM sharing the
// computation's NODATA, when that is a float, is left as it is. The rows of
// dem may be a band of the grid: only dem's own cells are visited.
void mark_empty_dem_cells(value_grid& dem, const grid_header& dem_header, double engine_nodata);

}  // namespace velmora
