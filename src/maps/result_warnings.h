#pragma once
#include <string>
#include <vector>

#include "maps/prepared_map.h"
#include "tools/reach_survey.h"

namespace velmora {

// The source cells of a prepared map, one flag per cell of the result's
// lattice; empty when the map has no source grid.
source_cells source_cells_of(const prepared_map& map);

// What a map or a report of a run's result (reach, count, energy, velocity)
// warns of, each led by result_name: the reach on the DEM's frame, and no
// reach beyond the sources. Nothing for other grids.
std::vector<std::string> result_warnings(const prepared_map& map, const std::string& result_name);

}  // namespace velmora
