#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/fast/cone_row_kernel.h"
#include "engine/fast/cone_window.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/followed_source.h"
#include "engine/fast/largest_contribution.h"
#include "engine/fast/record_marked_angles.h"
#include "engine/fast/source_reach.h"

namespace velmora {

// One source followed over some target rows: down the pyramid of lowest
// ground from its top, passing over every block the cone cannot reach, to
// the row segments that are put to the cell tests. With counting the tests
// are counted in the tally.
template <bool counting>
class source_walk {
    // A row segment never spans more than one strip.
    static_assert((1 << lowest_ground_pyramid::strip_shift) <= kernel_cells);

  public:
    source_walk(const fast_cone_inputs& in, cell_span target_rows, fast_cone_tally& tally,
                std::int32_t row, std::int32_t col, float z, const direction_sector& working)
        : in_(in),
          target_rows_(target_rows),
          tally_(tally),
          row_(row),
          col_(col),
          z_(z),
          reach_(z, in.setup.k),
          working_(in.setup.directed ? &working : nullptr),
          angles_(angle_window_of(z, in.setup.floor, in.header)) {
        pair_.k = in.setup.k;
        pair_.zs = z + source_lift;
        if (in.setup.line_of_sight)
            sight_.emplace(in.dem, in.header, in.setup.sight_tolerance, row, col);
    }

    void run() { run(reach_window_of(in_, row_, col_, z_)); }

    // With the cells the cone can reach at all already found (reach_window_of).
    void run(const search_window& reach) {
        window_ = {overlap(reach.rows, target_rows_), reach.cols};
        if (window_.empty()) return;
        visit_children(in_.ground.levels(), 0, 0);
    }

  private:
    // The cells of block (row, col) of a level inside the window.
    search_window block_cells(const lowest_ground_pyramid::level& level, std::int32_t row,
                              std::int32_t col) const {
        const cell_span rows{row << level.row_shift, ((row + 1) << level.row_shift) - 1};
        const cell_span cols{col << level.col_shift, ((col + 1) << level.col_shift) - 1};
        return {overlap(rows, window_.rows), overlap(cols, window_.cols)};
    }

    double nearest(const search_window& cells) const {
        return nearest_squared_distance(row_, col_, cells.rows.first, cells.rows.last,
                                        cells.cols.first, cells.cols.last, in_.header.dx,
                                        in_.header.dy);
    }

    // The blocks of level `level` - 1 inside the window that lie within
    // block (row, col) of `level`, or all of the top level's.
    void visit_children(std::int32_t level, std::int32_t row, std::int32_t col) {
        const lowest_ground_pyramid::level& below = in_.ground.at(level - 1);
        cell_span rows = window_.rows;
        cell_span cols = window_.cols;
        if (level < in_.ground.levels()) {
            const search_window parent = block_cells(in_.ground.at(level), row, col);
            rows = parent.rows;
            cols = parent.cols;
        }
        const std::int32_t first_col = cols.first >> below.col_shift;
        const std::int32_t last_col = cols.last >> below.col_shift;
        for (std::int32_t i = rows.first >> below.row_shift; i <= rows.last >> below.row_shift;
             ++i) {
            for (std::int32_t j = first_col; j <= last_col; ++j) visit(level - 1, i, j);
        }
    }

    void visit(std::int32_t level, std::int32_t row, std::int32_t col) {
        const lowest_ground_pyramid::level& blocks = in_.ground.at(level);
        if (level == 0 && in_.setup.mode == cone_mode::reach &&
            in_.open_cells[static_cast<std::size_t>(row) * blocks.cols + col] == 0) {
            return;
        }
        const search_window cells = block_cells(blocks, row, col);
        const double reach = reach_.squared_reach(blocks.at(row, col));
        if constexpr (counting) ++tally_.counts.blocks_tested;
        if (!within_reach(nearest(cells), reach)) return;
        if (level == 0) {
            test_strip(row, col, cells.cols, reach, blocks.at(row, col));
        } else {
            visit_children(level, row, col);
        }
    }

    // Cells `cols` of target row m, whose strip `strip` holds no cell lower
    // than `lowest`, which allows `reach`.
    void test_strip(std::int32_t m, std::int32_t strip, cell_span cols, double reach,
                    float lowest) {
        const grid_header& h = in_.header;
        pair_.delta_y = cell_offset(m, row_, h.dy);
        // Only the chord of the row within reach can hold cells that pass.
        const double across = squared_reach_along_row(reach, pair_.delta_y);
        cols =
            overlap(cols, clipped_span(col_, cells_within_reach(across, h.dx, h.ncols), h.ncols));
        if (cols.empty()) return;

        const std::int32_t count = cols.last - cols.first + 1;
        const float* ground = in_.dem.row(m);
        float* sums = in_.work.sums.row(m);
        if (in_.setup.mode == cone_mode::reach_angle &&
            all_at_least(sums, cols, steepness_bound(reach, in_.setup.k, nearest({{m, m}, cols}))))
            return;
        // A segment whose every cell holds more than the source can give it.
        if (keeps_largest(in_.setup.mode) &&
            all_at_least(sums, cols,
                         largest_contribution_bound(in_.setup.mode, pair_.zs, pair_.k,
                                                    nearest({{m, m}, cols}), lowest)))
            return;
        const bool reach_mode = in_.setup.mode == cone_mode::reach;
        std::int32_t* contributions =
            is_mean_mode(in_.setup.mode) ? in_.work.contributions.row(m) : nullptr;
        if (in_.fused && !working_ && !sight_) {
            const std::int32_t passed = in_.fused(
                {ground, sums, contributions, cols.first, count, col_, h.dx, z_, h.nodata}, pair_);
            if constexpr (counting) {
                tally_.counts.cells_tested += static_cast<std::uint64_t>(count);
                ++tally_.counts.segments_tested;
                tally_.counts.cells_under_cone += static_cast<std::uint64_t>(passed);
            }
            if (reach_mode) open_cells_of(m, strip) -= passed;
            return;
        }
        std::array<std::uint8_t, kernel_cells> marks;
        const std::int32_t marked =
            reach_mode ? mark_cells_under_cone<true>(ground, sums, cols.first, count, col_, h.dx,
                                                     z_, h.nodata, pair_, marks.data())
                       : mark_cells_under_cone<false>(ground, sums, cols.first, count, col_, h.dx,
                                                      z_, h.nodata, pair_, marks.data());
        if constexpr (counting) {
            tally_.counts.cells_tested += static_cast<std::uint64_t>(count);
            ++tally_.counts.segments_tested;
            tally_.counts.cells_under_cone += static_cast<std::uint64_t>(marked);
        }
        if (marked == 0) return;
        const std::int32_t recorded =
            in_.setup.mode == cone_mode::reach_angle
                ? record_marked_angles(marks.data(), cols.first, count, col_, m - row_, h.dx,
                                       ground, sums, pair_, working_, in_.setup.reference.limit,
                                       angles_, sight_ ? &*sight_ : nullptr, m)
                : record_marked_cells(in_.setup.mode, marks.data(), cols.first, count, col_, h.dx,
                                      ground, sums, contributions, pair_, working_,
                                      in_.setup.reference.limit, sight_ ? &*sight_ : nullptr, m,
                                      tally_.running_max);
        if (reach_mode) open_cells_of(m, strip) -= recorded;
    }

    // Reach mode: the cells of strip `strip` of row m that are still open.
    std::int32_t& open_cells_of(std::int32_t m, std::int32_t strip) {
        return in_.open_cells[static_cast<std::size_t>(m) * in_.ground.at(0).cols + strip];
    }

    const fast_cone_inputs& in_;
    cell_span target_rows_;
    fast_cone_tally& tally_;
    std::int32_t row_;
    std::int32_t col_;
    float z_;
    source_reach reach_;
    const direction_sector* working_;
    angle_window angles_;
    cone_pair pair_;
    search_window window_;
    std::optional<sight_walk> sight_;  // with the line-of-sight option only
};

}  // namespace velmora
