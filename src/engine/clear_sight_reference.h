#pragma once
#include <cstdint>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The line-of-sight rule of line_of_sight.h for the pair of source (r, c)
// and target (m, q), the straightforward way: every cell of the rectangle
// between the two is checked for lying on the path, and every path cell's
// ground against the line. True when nothing blocks. The yardstick of every
// faster walk.
bool clear_sight_reference(const value_grid& dem, const grid_header& header, double tolerance,
                           std::int32_t r, std::int32_t c, std::int32_t m, std::int32_t q);

}  // namespace velmora
