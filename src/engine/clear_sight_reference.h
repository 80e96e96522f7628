#pragma once
#include <cstdint>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The line-of-sight rule of line_of_sight.h for the pair of source (r, c)
// and target (m, q), the straightforward way: each crossing of the sight
// line found by its own division and put to the rule. True when nothing
// blocks. The yardstick of every faster way.
bool clear_sight_reference(const value_grid& dem, const grid_header& header, double tolerance,
                           std::int32_t r, std::int32_t c, std::int32_t m, std::int32_t q);

}  // namespace velmora
