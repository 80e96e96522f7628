#pragma once

#include <cstdint>

#include "engine/slope_distribution.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// The floor [degrees] an angle map must start from for the distribution:
// mean − 4 sd for a normal one, the lowest slope for a uniform one, at
// least 1° either way, rounded down to a tenth of a degree.
double angle_floor_needed(const slope_distribution& d);

// The largest share of the distribution's weight that may lie below the
// floor of the angle map: the cells a map leaves without an angle would be
// reached by the steeper slopes below its floor.
inline constexpr double largest_weight_below_floor = 0.001;

// The refusal, naming the floor needed, when more than that share of the
// distribution's weight lies below floor, the floor of the angle map
// map_name, and floor is above the floor needed; empty otherwise.
std::string angle_floor_problem(double floor, const slope_distribution& d,
                                const std::string& map_name);

// Turns a reach-angle map (rows 0..nrows-1, columns 0..ncols-1 of the
// header) into probabilities of reach, single precision. A cell that holds
// no angle (the header's nodata, -1, or anything outside 0–90) gets -1.
// Sets the header's zmin to -1 and zmax to the largest probability (0 when
// there is none). Shows "Probability Nb line: r / nrows" after each row.
// Answers the number of cells that held a value outside 0–90 other than the
// nodata and -1: no cone slope, so the grid is likely not an angle map.
// Throws std::bad_alloc.
std::int64_t reach_probability(const value_grid& angles, grid_header& header,
                               const slope_distribution& d, value_grid& probabilities,
                               progress_sink& progress);

}  // namespace velmora
