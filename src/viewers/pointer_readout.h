#pragma once
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// Map coordinates under the pointer at picture pixel (x, y), y counted from
// the top: "X: " x "  Y: " y, one decimal each. At the centre of a cell's
// 3 x 3 block this is the cell's centre.
std::string pointer_readout(const grid_header& header, double x, double y);

// The value of the cell under picture pixel (x, y): "Value: " and the value
// as the grid file holds it, "Value: empty" for the grid's NODATA (or a
// value that is not a number), nothing off the grid.
std::string value_readout(const grid_header& header, const value_grid& values, double x, double y);

}  // namespace velmora
