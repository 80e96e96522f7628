#pragma once
#include <optional>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "viewers/bitmap_description.h"
#include "viewers/pixel_array.h"

namespace velmora {

// A grid drawn as a picture: 3 x 3 pixels a cell, the northern row at the
// top, every pixel an index into the description's colour table.
struct grid_picture {
    bitmap_description description;
    pixel_array pixels;
};

// The view window's picture of a value grid, scaled between the header's
// zmin and zmax. Nothing when the grid is smaller than its header says or the
// picture does not fit in memory.
std::optional<grid_picture> render_values(const grid_header& header, const value_grid& values);

// The point eraser's picture of a source grid held as angle codes (-1 white,
// 0 ... 360 along the ramp).
std::optional<grid_picture> render_codes(const grid_header& header, const code_grid& codes);

}  // namespace velmora
