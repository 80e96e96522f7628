#pragma once
#include <cstdint>
#include <string>

#include "mpi/tile_plan.h"
#include "platform/sha256.h"
#include "project/project_parameters.h"

namespace velmora::mpi {

// The SHA-256 of everything a run's result follows from: the project file's
// bytes and the parameters read from it, the content of the DEM and of the
// source grid (with the side file .aux.xml GDAL takes scale, offset and
// NODATA from, where there is one), the width of the grid and the tiles. A
// tile recorded under another key is not taken up by --resume; an input
// edited in place is another key whatever its size and time of change.
// False with the file and the problem in error when an input cannot be read.
[[nodiscard]] bool run_key(const project_parameters& parameters, const tile_plan& plan,
                           std::int32_t cols, digest& key, std::string& error);

}  // namespace velmora::mpi
