#pragma once
#include <string>

#include "platform/outcome.h"
#include "tools/reach_probability.h"

namespace velmora {

// Reads the reach-angle map at angle_map and writes to output, with four
// decimals, the probability that a cone slope drawn from the distribution
// reaches each cell, NODATA where the map has none. An unsound distribution
// or an output that is the map itself is refused with a message before
// anything is read or written. Ends the progress display. Nothing is thrown.
outcome reach_probability_file(const std::string& angle_map, const std::string& output,
                               const slope_distribution& d, progress_sink& progress);

}  // namespace velmora
