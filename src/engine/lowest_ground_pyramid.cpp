/*
 * Reduces a DEM to levels of ever larger blocks, each holding the lowest ground inside it, so that
 * one value bounds a whole area from below. build makes level 0 from the cells and each further
 * level from the one before, until one block is left. Cells that may_lie_under_a_cone rejects are
 * left out, and a block with no other cells holds infinity.
 */
#include "engine/lowest_ground_pyramid.h"

#include <algorithm>
#include <limits>

#include "engine/cone_arithmetic.h"

namespace velmora {
namespace {

constexpr float no_ground = std::numeric_limits<float>::infinity();
// Blocks of a level above 1 join 2^upper_shift blocks of the level below along each axis.
constexpr std::int32_t upper_shift = 2;

// Rounds up, so that a partly filled last block counts: 9 cells with shift 2 give (9 + 3) >> 2 = 3
// blocks. The sum is taken in 64 bits because it could pass the 32-bit range.
std::int32_t blocks_over(std::int32_t cells, std::int32_t shift) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(cells) + (1 << shift) - 1) >>
                                     shift);
}

lowest_ground_pyramid::level strips_of(const value_grid& dem, std::int32_t rows, std::int32_t cols,
                                       double nodata) {
    lowest_ground_pyramid::level strips;
    strips.row_shift = 0;
    strips.col_shift = lowest_ground_pyramid::strip_shift;
    strips.rows = rows;
    strips.cols = blocks_over(cols, strips.col_shift);
    strips.lowest.assign(static_cast<std::size_t>(strips.rows) * strips.cols, no_ground);
    for (std::int32_t r = 0; r < rows; ++r) {
        const float* ground = dem.row(r);
        float* lowest = strips.lowest.data() + static_cast<std::size_t>(r) * strips.cols;
        for (std::int32_t c = 0; c < cols; ++c) {
            const float z = ground[c];
            float& m = lowest[c >> strips.col_shift];
            if (may_lie_under_a_cone(z, nodata) && z < m) m = z;
        }
    }
    return strips;
}

// Joins 2^row_shift x 2^col_shift blocks of `below` into each block of the result.
lowest_ground_pyramid::level joined(const lowest_ground_pyramid::level& below,
                                    std::int32_t row_shift, std::int32_t col_shift) {
    lowest_ground_pyramid::level up;
    // The shifts add up, so those of every level are counted from single cells, not from the level
    // below.
    up.row_shift = below.row_shift + row_shift;
    up.col_shift = below.col_shift + col_shift;
    up.rows = blocks_over(below.rows, row_shift);
    up.cols = blocks_over(below.cols, col_shift);
    up.lowest.assign(static_cast<std::size_t>(up.rows) * up.cols, no_ground);
    for (std::int32_t r = 0; r < below.rows; ++r) {
        for (std::int32_t c = 0; c < below.cols; ++c) {
            float& m =
                up.lowest[static_cast<std::size_t>(r >> row_shift) * up.cols + (c >> col_shift)];
            m = std::min(m, below.at(r, c));
        }
    }
    return up;
}

}  // namespace

bool may_lie_under_a_cone(float z, double nodata) {
    // A not-a-number height fails the second comparison, as positive infinity does.
    return !is_nodata_cell(z, nodata) && z < no_ground;
}

void lowest_ground_pyramid::build(const value_grid& dem, std::int32_t rows, std::int32_t cols,
                                  double nodata, std::int32_t band_shift) {
    levels_.clear();
    levels_.push_back(strips_of(dem, rows, cols, nodata));
    // Level 1 joins rows only, 2^band_shift of them, and keeps the width of the strips.
    levels_.push_back(joined(levels_.back(), band_shift, 0));
    // For example, 100 x 30 blocks become 25 x 8, then 7 x 2, 2 x 1 and 1 x 1.
    while (levels_.back().rows > 1 || levels_.back().cols > 1) {
        levels_.push_back(joined(levels_.back(), upper_shift, upper_shift));
    }
    lowest_overall_ = levels_.back().lowest.empty() ? no_ground : levels_.back().lowest[0];
}

}  // namespace velmora
