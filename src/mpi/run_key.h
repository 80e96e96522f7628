#pragma once
#include <cstdint>
#include <string>
#include <thread>

#include "mpi/tile_plan.h"
#include "platform/sha256.h"
#include "project/project_parameters.h"

namespace velmora::mpi {

// The SHA-256 of the DEM's and of the source grid's content, as
// sha256_of_file gives them, and of their side files .aux.xml (GDAL takes
// scale, offset and NODATA from them) where there are any.
struct input_digests {
    std::string dem, sources;
    bool dem_side = false, sources_side = false;
    std::string dem_side_digest, sources_side_digest;
};

// The inputs' digests, the two grids read on a thread each. False with the
// file and the problem in error when an input cannot be read.
[[nodiscard]] bool digest_inputs(const project_parameters& parameters, input_digests& out,
                                 std::string& error);

// The SHA-256 of everything a run's result follows from: the project file's
// bytes and the parameters read from it, the content of the DEM and of the
// source grid (with their .aux.xml), the width of the grid and the tiles. A
// tile recorded under another key is not taken up by --resume; an input
// edited in place is another key whatever its size and time of change.
// False with the file and the problem in error when an input cannot be read.
[[nodiscard]] bool run_key(const project_parameters& parameters, const tile_plan& plan,
                           std::int32_t cols, const input_digests& inputs, digest& key,
                           std::string& error);

// The inputs' digests and the run's key worked out on a thread of their own
// while the run goes on (reading the grids takes as long as digesting them).
class key_reading {
  public:
    key_reading(const project_parameters& parameters, tile_plan plan, std::int32_t cols);
    ~key_reading();
    key_reading(const key_reading&) = delete;
    key_reading& operator=(const key_reading&) = delete;

    // Waits for the key; false with the problem in error.
    [[nodiscard]] bool result(digest& key, input_digests& inputs, std::string& error);

  private:
    void work();

    const project_parameters& parameters_;
    tile_plan plan_;
    std::int32_t cols_;
    digest key_{};
    input_digests inputs_;
    std::string error_;
    bool ok_ = false;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace velmora::mpi
