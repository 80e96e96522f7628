/*
 * Reduces an elevation grid to block minima, coarser level by level, so that one value bounds the
 * ground of a whole block from below. Sizing comes first and sets every block to +infinity. Each
 * band then scans its own cells into strips and joins those into stacks, and the upper levels are
 * joined from these once all bands are done. Every step takes a minimum, so cells that cannot
 * count enter as +infinity and change nothing.
 */
#include "engine/fast/lowest_ground_pyramid.h"

#include <algorithm>
#include <limits>

#include "engine/cone_arithmetic.h"
#include "engine/fast/blocks_over.h"

namespace velmora {
namespace {

constexpr float no_ground = std::numeric_limits<float>::infinity();
// Blocks of a level above 1 join 2^upper_shift blocks of the level below along each axis.
constexpr std::int32_t upper_shift = 2;

lowest_ground_pyramid::level level_over(std::int32_t rows, std::int32_t cols,
                                        std::int32_t row_shift, std::int32_t col_shift) {
    lowest_ground_pyramid::level blocks;
    blocks.row_shift = row_shift;
    blocks.col_shift = col_shift;
    blocks.rows = blocks_over(rows, row_shift);
    blocks.cols = blocks_over(cols, col_shift);
    blocks.lowest.assign(static_cast<std::size_t>(blocks.rows) * blocks.cols, no_ground);
    return blocks;
}

// The lowest cell of cells first .. last - 1 of a row that may lie under a cone.
float lowest_of(const float* ground, std::int32_t first, std::int32_t last, double nodata) {
    float m = no_ground;
    for (std::int32_t c = first; c < last; ++c) {
        // Replacing the cell by +infinity keeps a nodata value, often a large negative number,
        // from becoming the minimum.
        const float z = may_lie_under_a_cone(ground[c], nodata) ? ground[c] : no_ground;
        m = z < m ? z : m;
    }
    return m;
}

// Block (r, c) of `up` from the blocks of `below` it joins.
void join_block(const lowest_ground_pyramid::level& below, lowest_ground_pyramid::level& up,
                std::int32_t r, std::int32_t c) {
    const std::int32_t row_shift = up.row_shift - below.row_shift;
    const std::int32_t col_shift = up.col_shift - below.col_shift;
    const std::int32_t last_row = std::min(below.rows, (r + 1) << row_shift);
    const std::int32_t last_col = std::min(below.cols, (c + 1) << col_shift);
    float m = no_ground;
    for (std::int32_t i = r << row_shift; i < last_row; ++i) {
        for (std::int32_t j = c << col_shift; j < last_col; ++j) m = std::min(m, below.at(i, j));
    }
    up.lowest[static_cast<std::size_t>(r) * up.cols + c] = m;
}

}  // namespace

[[nodiscard]] bool may_lie_under_a_cone(float z, double nodata) {
    // A not-a-number fails the comparison with +infinity, so it needs no test of its own.
    return !is_nodata_cell(z, nodata) && z < no_ground;
}

void lowest_ground_pyramid::allocate(std::int32_t rows, std::int32_t cols,
                                     std::int32_t band_shift) {
    levels_.clear();
    cols_ = cols;
    levels_.push_back(level_over(rows, cols, 0, strip_shift));
    levels_.push_back(level_over(rows, cols, band_shift, strip_shift));
    // With 128 x 512 cells and band_shift 3, level 1 has 16 x 16 blocks, level 2 has 4 x 4 and
    // level 3 has one.
    while (levels_.back().rows > 1 || levels_.back().cols > 1) {
        const level& below = levels_.back();
        // The new level is built before the vector can grow, which would leave `below` dangling.
        levels_.push_back(
            level_over(rows, cols, below.row_shift + upper_shift, below.col_shift + upper_shift));
    }
    lowest_overall_ = no_ground;
}

// Writes only this band's rows of levels 0 and 1, which is what lets bands run concurrently after
// allocate.
void lowest_ground_pyramid::fill_band(const value_grid& dem, double nodata, std::int32_t band) {
    level& strips = levels_[0];
    level& stacks = levels_[1];
    const std::int32_t first_row = band << stacks.row_shift;
    const std::int32_t last_row = std::min(strips.rows, (band + 1) << stacks.row_shift);
    for (std::int32_t r = first_row; r < last_row; ++r) {
        const float* ground = dem.row(r);
        float* lowest = strips.lowest.data() + static_cast<std::size_t>(r) * strips.cols;
        for (std::int32_t s = 0; s < strips.cols; ++s) {
            const std::int32_t first = s << strip_shift;
            lowest[s] =
                lowest_of(ground, first, std::min(cols_, first + (1 << strip_shift)), nodata);
        }
    }
    for (std::int32_t s = 0; s < stacks.cols; ++s) join_block(strips, stacks, band, s);
}

void lowest_ground_pyramid::fill_upper_levels() {
    // Ascending order matters, since each level reads the finished one below.
    for (std::size_t l = 2; l < levels_.size(); ++l) {
        for (std::int32_t r = 0; r < levels_[l].rows; ++r) {
            for (std::int32_t c = 0; c < levels_[l].cols; ++c) {
                join_block(levels_[l - 1], levels_[l], r, c);
            }
        }
    }
    const level& top = levels_.back();
    lowest_overall_ = top.lowest.empty() ? no_ground : top.lowest[0];
}

void lowest_ground_pyramid::build(const value_grid& dem, std::int32_t rows, std::int32_t cols,
                                  double nodata, std::int32_t band_shift) {
    allocate(rows, cols, band_shift);
    for (std::int32_t b = 0; b < bands(); ++b) fill_band(dem, nodata, b);
    fill_upper_levels();
}

}  // namespace velmora
