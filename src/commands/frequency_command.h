#pragma once
#include <string>
#include <vector>

#include "commands/program_state.h"
#include "engine/slope_distribution.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// What the passage frequency of the opened project is asked for.
struct frequency_request {
    std::string output;     // every block; the energy bands beside it (energy_band_path)
    double rate = 0;        // blocks a year from each source cell, when no rate grid
    std::string rate_grid;  // or a grid of rates on the DEM's lattice
    slope_distribution slopes;
    std::vector<double> energies;  // [kJ], above 0, ascending
};

// Runs the opened project's sources over its DEM as "Run" does (border,
// direction options, line of sight) and writes the passage frequency
// [blocks a year] of every cell to the output, and of the blocks with at
// least each energy to a file beside it, eight decimals in text grids. A
// request that cannot be met (an unsound distribution, no rate above 0,
// thresholds not ascending or not above 0, thresholds with a block mass or
// speed factor of 0, an output that is an input, a rate grid off the DEM's
// lattice or with a rate below 0) is refused with a message before anything
// is written. Shows messages, never a dialog; nothing is thrown.
command_status frequency_command(program_state& state, platform& ui,
                                 const frequency_request& request);

}  // namespace velmora
