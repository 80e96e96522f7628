#include "engine/lowest_ground_pyramid.h"

#include <algorithm>
#include <limits>

#include "engine/cone_arithmetic.h"

namespace velmora {
namespace {

constexpr float no_ground = std::numeric_limits<float>::infinity();
// Blocks of a level above 1 join this many blocks of the level below along each axis.
constexpr std::int32_t upper_fanout = 4;

std::int32_t blocks_over(std::int32_t cells, std::int32_t per_block) {
    return (cells + per_block - 1) / per_block;
}

lowest_ground_pyramid::level strips_of(const value_grid& dem, std::int32_t rows, std::int32_t cols,
                                       double nodata) {
    lowest_ground_pyramid::level strips;
    strips.cell_rows = 1;
    strips.cell_cols = lowest_ground_pyramid::strip_cols;
    strips.rows = rows;
    strips.cols = blocks_over(cols, strips.cell_cols);
    strips.lowest.assign(static_cast<std::size_t>(strips.rows) * strips.cols, no_ground);
    for (std::int32_t r = 0; r < rows; ++r) {
        const float* ground = dem.row(r);
        float* lowest = strips.lowest.data() + static_cast<std::size_t>(r) * strips.cols;
        for (std::int32_t c = 0; c < cols; ++c) {
            const float z = ground[c];
            float& m = lowest[c / strips.cell_cols];
            if (may_lie_under_a_cone(z, nodata) && z < m) m = z;
        }
    }
    return strips;
}

// Joins fan_rows x fan_cols blocks of `below` into each block of the result.
lowest_ground_pyramid::level joined(const lowest_ground_pyramid::level& below,
                                    std::int32_t fan_rows, std::int32_t fan_cols) {
    lowest_ground_pyramid::level up;
    up.cell_rows = below.cell_rows * fan_rows;
    up.cell_cols = below.cell_cols * fan_cols;
    up.rows = blocks_over(below.rows, fan_rows);
    up.cols = blocks_over(below.cols, fan_cols);
    up.lowest.assign(static_cast<std::size_t>(up.rows) * up.cols, no_ground);
    for (std::int32_t r = 0; r < below.rows; ++r) {
        for (std::int32_t c = 0; c < below.cols; ++c) {
            float& m = up.lowest[static_cast<std::size_t>(r / fan_rows) * up.cols + c / fan_cols];
            m = std::min(m, below.at(r, c));
        }
    }
    return up;
}

}  // namespace

bool may_lie_under_a_cone(float z, double nodata) {
    return !is_nodata_cell(z, nodata) && z < no_ground;
}

void lowest_ground_pyramid::build(const value_grid& dem, std::int32_t rows, std::int32_t cols,
                                  double nodata, std::int32_t band_rows) {
    levels_.clear();
    levels_.push_back(strips_of(dem, rows, cols, nodata));
    levels_.push_back(joined(levels_.back(), band_rows, 1));
    while (levels_.back().rows > 1 || levels_.back().cols > 1) {
        levels_.push_back(joined(levels_.back(), upper_fanout, upper_fanout));
    }
    lowest_overall_ = levels_.back().lowest.empty() ? no_ground : levels_.back().lowest[0];
}

}  // namespace velmora
