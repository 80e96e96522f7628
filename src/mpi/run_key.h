#pragma once
#include <cstdint>

#include "mpi/tile_plan.h"
#include "project/project_parameters.h"

namespace velmora::mpi {

// A fingerprint of everything a run's result follows from: the parameters
// of the propagation, the names, sizes and times of change of the DEM and
// the source grid, and the tiles. A tile recorded under another key is not
// taken up by --resume.
std::uint64_t run_key(const project_parameters& parameters, const tile_plan& plan);

}  // namespace velmora::mpi
