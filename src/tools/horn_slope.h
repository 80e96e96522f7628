#pragma once
#include <cstdint>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The slope of a DEM cell by Horn's 3 × 3 formula, as GDAL's `gdaldem slope
// -compute_edges` takes it: over the window
//     a b c      (north)
//     d e f
//     g h i
// dz/dx = ((c + 2f + i) − (a + 2d + g)) / (8·dx) and dz/dy likewise from the
// rows. A neighbour outside the grid is extrapolated from the cell and the one
// beyond it (2·e − opposite) across the first or last row or column, except
// that the corner windows of the first and last rows repeat the cell's own
// column for the missing one; an empty neighbour takes the cell's elevation.
struct surface_gradient {
    bool valid = false;  // false on an empty cell, or a grid of one row or column
    double east = 0;     // dz/dx [m/m], x growing with the column
    double north = 0;    // dz/dy [m/m], y growing with the row
};

surface_gradient horn_gradient(const value_grid& dem, const grid_header& header, std::int32_t row,
                               std::int32_t col);

// Steepest slope [degrees from the horizontal] of the gradient.
double slope_degrees(const surface_gradient& g);

// The direction the ground falls in [degrees clockwise from north, 0 ≤ a <
// 360]; 0 on flat ground.
double downslope_azimuth(const surface_gradient& g);

}  // namespace velmora
