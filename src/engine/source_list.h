#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The sources a propagation follows, row by row and within a row from the
// lowest column, as the straightforward loop meets them: the cells whose code
// marks a source and whose elevation is not empty.
class source_list {
  public:
    // Throws std::bad_alloc.
    void build(const coded_grid& sources, const value_grid& dem, const grid_header& header);

    // The columns of the sources of row r, and how many there are.
    const std::int32_t* row(std::int32_t r) const { return cols_.data() + starts_[r]; }
    std::size_t count(std::int32_t r) const { return starts_[r + 1] - starts_[r]; }
    std::size_t total() const { return cols_.size(); }

  private:
    std::vector<std::size_t> starts_;  // per row, then one past the last
    std::vector<std::int32_t> cols_;
};

}  // namespace velmora
