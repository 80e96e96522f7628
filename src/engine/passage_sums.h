#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The double-precision sums of a passage-frequency pass over the rows
// first .. first + count - 1: per row the sums of each band in turn, so that
// a cell's band k lies k·stride() after its first band.
class passage_sums {
  public:
    passage_sums(std::int32_t first, std::int32_t count, std::int32_t cols, std::size_t bands);

    // Re-aims the sums at rows first .. first + count - 1, every sum 0.
    void restart(std::int32_t first, std::int32_t count);

    double* at(std::int32_t row, std::int32_t col) {
        return sums_.data() + static_cast<std::size_t>(row - first_) * cols_ * bands_ +
               static_cast<std::size_t>(col);
    }
    [[nodiscard]] std::size_t stride() const { return static_cast<std::size_t>(cols_); }

    // Writes the sums of its rows into the bands in single precision,
    // empty_marker on the DEM's empty cells.
    void finish_rows(const value_grid& dem, const grid_header& header,
                     std::vector<value_grid>& bands) const;

  private:
    std::int32_t first_ = 0;
    std::int32_t count_ = 0;
    std::int32_t cols_ = 0;
    std::size_t bands_ = 1;
    std::vector<double> sums_;
};

// Sizes `count` bands to the header's rows x cols. Throws std::bad_alloc.
void start_frequency_bands(const grid_header& header, std::size_t count,
                           std::vector<value_grid>& bands);

// zmin -1 and zmax the largest frequency of the first band (0 when none).
void finish_frequency_header(grid_header& header, const std::vector<value_grid>& bands);

}  // namespace velmora
