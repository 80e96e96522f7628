#pragma once
#include <cstdint>
#include <ostream>
#include <string>

namespace velmora::mpi {

// What `velmora-mpi run` was asked for.
struct run_request {
    std::string project;         // the project file
    std::int32_t tile_rows = 0;  // rows per tile; 0: one tile per process
    bool resume = false;         // compute only the tiles not yet recorded
    int threads = 1;             // threads of each process's propagation
};

// Runs the project across the processes of the MPI job, each process
// computing its tiles of the result with the fast engine from its tiles of
// the DEM and the list of all sources, and the first process writing the
// one output file, byte for byte what `velmora-cli run` writes. Every
// process calls it; messages go to err, each naming the tile it concerns.
// Answers the exit code: 0 written, 1 stopped (the output left as it was).
int run_distributed(const run_request& request, std::ostream& err);

}  // namespace velmora::mpi
