#pragma once
#include <cstdint>
#include <vector>

#include "engine/cell_span.h"
#include "engine/fast/compute_cone_band.h"

namespace velmora::mpi {

// Every source of the run in the order of the rows and columns, held by the
// first process only, which hands out with each tile the sources that reach
// it: a process holds only the sources of the tile it computes.
class listed_sources {
  public:
    listed_sources() = default;
    // `all` in the order of the rows; `lowest` the lowest ground over all
    // tiles (lowest_cone_ground), the bound of every tile's reach.
    listed_sources(std::vector<cone_source> all, const band_reach& reach, float lowest);

    // The sources whose cones reach rows `rows` over ground no lower than
    // `lowest` (the tile's lowest_cone_ground), in the order of the list:
    // those compute_cone_band follows over them.
    std::vector<cone_source> reaching(const band_reach& reach, cell_span rows, float lowest) const;

    std::size_t size() const { return all_.size(); }

  private:
    std::vector<cone_source> all_;
    // No source reaches more rows than this on either side of its own.
    std::int32_t widest_ = 0;
};

}  // namespace velmora::mpi
