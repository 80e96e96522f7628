#pragma once
#include <string>
#include <vector>

#include "commands/program_state.h"
#include "engine/slope_distribution.h"
#include "platform/outcome.h"
#include "platform/progress_sink.h"

namespace velmora {

// What the passage frequency of the opened project is asked for.
struct frequency_request {
    std::string output;     // every block; the energy bands beside it (energy_band_path)
    double rate = 0;        // blocks a year from each source cell, when no rate grid
    std::string rate_grid;  // or a grid of rates on the DEM's lattice
    slope_distribution slopes;
    std::vector<double> energies;  // [kJ], above 0, ascending
};

// A request that cannot be met whatever the project: an unsound
// distribution, no rate above 0 (without a rate grid), thresholds not
// ascending or not above 0. Refused with a message; nothing to say otherwise.
outcome frequency_request_refusal(const frequency_request& request);

// Runs the opened project's sources over its DEM as "Run" does (border,
// direction options, line of sight; the parameters validated from the
// window's fields) and writes the passage frequency [blocks a year] of every
// cell to the output, and of the blocks with at least each energy to a file
// beside it, eight decimals in text grids. A request that cannot be met
// (frequency_request_refusal, thresholds with a block mass or speed factor
// of 0, an output that is an input, an output that cannot be created, a
// rate grid off the DEM's lattice or with a rate below 0) is refused before
// anything is written. The warnings of the result go with the success; once
// the work is done the display is to be ended after the messages. Nothing
// is shown, nothing thrown but work_stopped.
outcome project_passage_frequency(program_state& state, const frequency_request& request,
                                  progress_sink& progress);

}  // namespace velmora
