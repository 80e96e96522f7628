#pragma once
#include <cstdint>
#include <vector>

#include "grids/grid.h"

namespace velmora {

// The lowest elevation a cone could reach in each block of the DEM, at
// several block sizes. Level 0 blocks are strips of one row; level 1 blocks
// stack the strips of one band of rows; every further level joins 4 x 4
// blocks of the level below, up to a single block. Only cells that can ever
// lie under a cone count: a nodata cell, a not-a-number and +infinity never
// do, so a block of such cells only holds +infinity.
class lowest_ground_pyramid {
  public:
    // Cells of a level 0 strip along a row: 2^strip_shift.
    static constexpr std::int32_t strip_shift = 5;

    struct level {
        std::int32_t row_shift = 0;  // 2^row_shift cells per block, vertically
        std::int32_t col_shift = 0;  // 2^col_shift horizontally
        std::int32_t rows = 0;       // blocks of this level, vertically
        std::int32_t cols = 0;       // and horizontally
        std::vector<float> lowest;   // row-major, rows x cols

        float at(std::int32_t row, std::int32_t col) const {
            return lowest[static_cast<std::size_t>(row) * cols + col];
        }
    };

    // Sizes the levels for rows x cols cells in bands of 2^band_shift rows,
    // all blocks empty. Throws std::bad_alloc.
    void allocate(std::int32_t rows, std::int32_t cols, std::int32_t band_shift);
    // Fills levels 0 and 1 for one band of rows from the DEM. Bands can be
    // filled at the same time from different threads.
    void fill_band(const value_grid& dem, double nodata, std::int32_t band);
    // Fills the levels above 1 once every band is filled.
    void fill_upper_levels();
    // All of it at once.
    void build(const value_grid& dem, std::int32_t rows, std::int32_t cols, double nodata,
               std::int32_t band_shift);

    std::int32_t levels() const { return static_cast<std::int32_t>(levels_.size()); }
    const level& at(std::int32_t index) const { return levels_[index]; }
    std::int32_t bands() const { return levels_.size() > 1 ? levels_[1].rows : 0; }
    // The lowest such cell of the whole DEM (+infinity when there is none).
    float lowest_overall() const { return lowest_overall_; }

  private:
    std::vector<level> levels_;
    std::int32_t cols_ = 0;  // cells per row
    float lowest_overall_ = 0;
};

// A cell that a cone may reach: not nodata and below +infinity (which also
// rules out not-a-number).
[[nodiscard]] bool may_lie_under_a_cone(float z, double nodata);

}  // namespace velmora
