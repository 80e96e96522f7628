#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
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
// the row segments that are put to the cell tests (walk_rows for the fused
// kernels, test_strip for the others). With counting the tests are counted
// in the tally.
template <bool counting>
class source_walk {
    // A segment of test_strip never spans more than one strip; the fused
    // kernels take segments of any length.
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
          angles_(angle_window_of(z, in.setup.floor, in.header)),
          column_scale_(reach_cell_scale(in.header.dx)) {
        pair_.k = in.setup.k;
        pair_.zs = z + source_lift;
        // The float cone test of the count and reach modes, for a source
        // without a direction limit: its bound over the DEM's lowest ground.
        if (in.float_offsets && !working_) {
            float_bound_ = float_cone_bound(reach_.squared_reach(in.ground.lowest_overall()),
                                            pair_.zs, std::fabs(pair_.k));
            nodata_below_ = in.nodata_floats.high < in.ground.lowest_overall();
        }
        if (in.setup.line_of_sight)
            sight_.emplace(in.dem, in.header, in.setup.sight_tolerance, row, col);
        by_rows_ = (working_ ? in.fused_directed != nullptr : in.fused || in.fused_angles) &&
                   !sight_ && in.setup.mode != cone_mode::reach &&
                   tally.band_blocks.size() >= static_cast<std::size_t>(in.ground.bands());
    }

    void run() { run(reach_window_of(in_, row_, col_, z_)); }

    // With the cells the cone can reach at all already found (reach_window_of),
    // and with the line of sight the answers found for this source before
    // (find_sights), if any.
    void run(const search_window& reach, const source_sights* found = nullptr) {
        window_ = {overlap(reach.rows, target_rows_), reach.cols};
        if (window_.empty()) return;
        if (sight_ && found) {
            sight_->read_from(found);
        } else if (sight_) {
            // The targets that pass the other tests first, then the walk
            // again with their sight lines decided together.
            sight_->note_targets();
            visit_children(in_.ground.levels(), 0, 0);
            sight_->decide_noted();
        }
        if (by_rows_ && !in_.strip_floors) {
            walk_bands();
            return;
        }
        visit_children(in_.ground.levels(), 0, 0);
        if (by_rows_) walk_rows();
    }

    // With the line of sight: the answers for every target of the target
    // rows that passes the cone and direction tests, found without reading
    // the accumulators (so that any thread may find them while others work
    // on those rows), nothing recorded.
    void find_sights(const search_window& reach, source_sights& found) {
        window_ = {overlap(reach.rows, target_rows_), reach.cols};
        sight_->note_targets();
        if (!window_.empty()) {
            sights_only_ = true;
            visit_children(in_.ground.levels(), 0, 0);
            sights_only_ = false;
        }
        sight_->decide_noted_into(found);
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
        if (level == 0 && in_.setup.mode == cone_mode::reach && !sights_only_ &&
            in_.open_cells[static_cast<std::size_t>(row) * blocks.cols + col] == 0) {
            return;
        }
        const search_window cells = block_cells(blocks, row, col);
        const double reach = reach_.squared_reach(blocks.at(row, col));
        if constexpr (counting) ++tally_.counts.blocks_tested;
        const double near = nearest(cells);
        if (!within_reach(near, reach)) return;
        if (level == 1 && by_rows_) {
            if (!block_cannot_raise(row, col, near, blocks.at(row, col), reach))
                note_block(row, col);
        } else if (level == 0) {
            test_strip(row, col, cells.cols, reach, blocks.at(row, col));
        } else {
            visit_children(level, row, col);
        }
    }

    // The walk by rows, for the fused kernels: the descent stops at level 1,
    // noting per band the first and last block the cone may reach; then each
    // row of those bands takes its strips from the first such block to the
    // last, and the strips that the cone may reach next to one another go to
    // the kernel as one segment. Each cell is put to the tests of one pair
    // at most once either way, and in these modes the order of a source's
    // cells does not matter.
    void note_block(std::int32_t band, std::int32_t col) {
        cell_span& blocks = tally_.band_blocks[static_cast<std::size_t>(band)];
        if (blocks.empty()) {
            blocks = {col, col};
        } else {
            blocks.first = std::min(blocks.first, col);
            blocks.last = std::max(blocks.last, col);
        }
    }

    void walk_rows() {
        const lowest_ground_pyramid::level& stacks = in_.ground.at(1);
        const std::int32_t first_band = window_.rows.first >> stacks.row_shift;
        const std::int32_t last_band = window_.rows.last >> stacks.row_shift;
        cell_span pending;
        std::int32_t pending_row = 0;
        for (std::int32_t b = first_band; b <= last_band; ++b) {
            cell_span& blocks = tally_.band_blocks[static_cast<std::size_t>(b)];
            if (blocks.empty()) continue;
            // Level 1 blocks are as wide as the strips.
            const cell_span cols = overlap(
                {blocks.first << stacks.col_shift, ((blocks.last + 1) << stacks.col_shift) - 1},
                window_.cols);
            blocks = {};
            const cell_span rows =
                overlap({b << stacks.row_shift, ((b + 1) << stacks.row_shift) - 1}, window_.rows);
            if (in_.strip_floors) {
                for (std::int32_t m = rows.first; m <= rows.last; ++m) walk_row(m, cols);
                continue;
            }
            // Each row's segment is found before the kernel runs over the
            // row before it, so that the roots of its chords are taken
            // while the kernel works.
            for (std::int32_t m = rows.first; m <= rows.last; ++m) {
                const cell_span next = row_segment(m, cols);
                if (!pending.empty()) run_segment(pending_row, pending);
                pending = next;
                pending_row = m;
            }
        }
        if (!pending.empty()) run_segment(pending_row, pending);
    }

    // The walk by rows without the floors of the strips (count and the
    // means): per band of rows, the level 1 blocks from the first within
    // reach to the last (band_cols), found from the window's ends without
    // the descent through the levels above; then each row's segment as in
    // walk_rows, the segments of many rows going to the kernel at once.
    void walk_bands() {
        const lowest_ground_pyramid::level& stacks = in_.ground.at(1);
        const std::int32_t first_band = window_.rows.first >> stacks.row_shift;
        const std::int32_t last_band = window_.rows.last >> stacks.row_shift;
        const rows_kernel kernel = working_ ? in_.fused_rows_directed : in_.fused_rows;
        // Per row queued: its end strips, and the squared reaches along it
        // of both, whose chords are then taken together.
        std::array<row_ends, batch_rows> ends;
        std::array<segment_row, batch_rows> batch;
        std::array<double, 2 * batch_rows> along;
        std::array<std::int32_t, 2 * batch_rows> halves;
        std::int32_t queued = 0;
        const auto flush = [&] {
            in_.chord_halves(along.data(), 2 * queued, column_scale_, in_.header.ncols,
                             halves.data());
            for (std::int32_t i = 0; i < queued; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const cell_span segment = segment_between(ends[at].first.cells, ends[at].last.cells,
                                                          halves[2 * at], halves[2 * at + 1]);
                batch[at].first = segment.first;
                batch[at].count = segment.last - segment.first + 1;
            }
            run_rows(kernel, batch.data(), queued);
            queued = 0;
        };
        for (std::int32_t b = first_band; b <= last_band; ++b) {
            const cell_span rows =
                overlap({b << stacks.row_shift, ((b + 1) << stacks.row_shift) - 1}, window_.rows);
            const cell_span cols = band_cols(b, rows);
            if (cols.empty()) continue;
            for (std::int32_t m = rows.first; m <= rows.last; ++m) {
                if (!kernel) {
                    const cell_span segment = row_segment(m, cols);
                    if (!segment.empty()) run_segment(m, segment);
                    continue;
                }
                const auto at = static_cast<std::size_t>(queued);
                if (!find_row_ends(m, cols, ends[at])) continue;
                batch[at].row = m;
                batch[at].delta_y = pair_.delta_y;
                along[2 * at] = squared_reach_along_row(ends[at].first.reach, pair_.delta_y);
                along[2 * at + 1] = squared_reach_along_row(ends[at].last.reach, pair_.delta_y);
                if (++queued == batch_rows) flush();
            }
        }
        if (queued > 0) flush();
    }

    // Rows a walk hands to the kernel at once.
    static constexpr std::int32_t batch_rows = 32;

    void run_rows(rows_kernel kernel, const segment_row* rows, std::int32_t n) {
        const grid_header& h = in_.header;
        std::int32_t* contributions =
            is_mean_mode(in_.setup.mode) ? in_.work.contributions.row(0) : nullptr;
        const std::int32_t passed = kernel(
            {in_.dem.row(0), in_.work.sums.row(0), contributions, 0, 0, col_, h.dx, z_, h.nodata,
             in_.squared_offsets, working_, in_.setup.reference.limit, float_bound_,
             in_.float_offsets, in_.nodata_floats, nodata_below_, in_.dem.cols(), counting},
            pair_, rows, n);
        if constexpr (counting) {
            for (std::int32_t i = 0; i < n; ++i)
                tally_.counts.cells_tested += static_cast<std::uint64_t>(rows[i].count);
            tally_.counts.segments_tested += static_cast<std::uint64_t>(n);
            tally_.counts.cells_under_cone += static_cast<std::uint64_t>(passed);
        }
    }

    // The cells of the window's columns in band b (its rows `rows`) from
    // the first level 1 block within reach to the last; empty when none
    // is. A block within reach lies under every block above it that holds
    // it, so these are the blocks the descent would reach.
    cell_span band_cols(std::int32_t b, cell_span rows) {
        const lowest_ground_pyramid::level& stacks = in_.ground.at(1);
        const auto reached = [&](std::int32_t j) {
            const cell_span cols =
                overlap({j << stacks.col_shift, ((j + 1) << stacks.col_shift) - 1}, window_.cols);
            if constexpr (counting) ++tally_.counts.blocks_tested;
            return within_reach(nearest({rows, cols}), reach_.squared_reach(stacks.at(b, j)));
        };
        std::int32_t first = window_.cols.first >> stacks.col_shift;
        std::int32_t last = window_.cols.last >> stacks.col_shift;
        while (first <= last && !reached(first)) ++first;
        if (first > last) return {};
        while (last > first && !reached(last)) --last;
        return overlap({first << stacks.col_shift, ((last + 1) << stacks.col_shift) - 1},
                       window_.cols);
    }

    // A strip the cone may reach and the reach its lowest cell allows.
    struct reached_strip {
        cell_span cells;
        double reach = 0;
    };

    // The cells of strip s within `cols`.
    static cell_span strip_cells(std::int32_t s, cell_span cols) {
        const std::int32_t shift = lowest_ground_pyramid::strip_shift;
        return overlap({s << shift, ((s + 1) << shift) - 1}, cols);
    }

    // The squared distance of the cell of `cells` nearest the source, in a
    // row at squared distance gy2.
    double nearest_in_row(cell_span cells, double gy2) const {
        const std::int32_t nearest_col = std::clamp(col_, cells.first, cells.last);
        const double gx = cell_offset(nearest_col, col_, in_.header.dx);
        return gx * gx + gy2;
    }

    // Cells `cols` of target row m, strip by strip.
    void walk_row(std::int32_t m, cell_span cols) {
        const lowest_ground_pyramid::level& strips = in_.ground.at(0);
        pair_.delta_y = cell_offset(m, row_, in_.header.dy);
        const double gy2 = pair_.delta_y * pair_.delta_y;
        const float* lowest = strips.lowest.data() + static_cast<std::size_t>(m) * strips.cols;
        reached_strip first;
        reached_strip last;
        for (std::int32_t s = cols.first >> strips.col_shift; s <= cols.last >> strips.col_shift;
             ++s) {
            const cell_span cells = strip_cells(s, cols);
            const double nearest = nearest_in_row(cells, gy2);
            const double reach = reach_.squared_reach(lowest[s]);
            if constexpr (counting) ++tally_.counts.blocks_tested;
            if (within_reach(nearest, reach) && !cannot_raise(m, s, nearest, lowest[s], reach)) {
                if (first.cells.empty()) first = {cells, reach};
                last = {cells, reach};
            } else if (!first.cells.empty()) {
                test_segment(m, first, last);
                first = {};
            }
        }
        if (!first.cells.empty()) test_segment(m, first, last);
    }

    // Without the floors of the strips: the segment of cells `cols` of row m
    // from the first strip within reach to the last, strips out of reach
    // between them and all; empty when no strip is within reach. Such a
    // strip is rare under a cone and costs the kernel less than the checks
    // of every strip between would; a cell that cannot pass changes
    // nothing, and every cell that can lies between the two.
    cell_span row_segment(std::int32_t m, cell_span cols) {
        row_ends ends;
        if (!find_row_ends(m, cols, ends)) return {};
        return segment_cols(ends.first, ends.last);
    }

    // The first and the last strip within reach of a row.
    struct row_ends {
        reached_strip first;
        reached_strip last;
    };

    // The end strips of row_segment's segment of row m, with pair_.delta_y
    // set to the row's; false when no strip is within reach.
    bool find_row_ends(std::int32_t m, cell_span cols, row_ends& ends) {
        const lowest_ground_pyramid::level& strips = in_.ground.at(0);
        pair_.delta_y = cell_offset(m, row_, in_.header.dy);
        const double gy2 = pair_.delta_y * pair_.delta_y;
        const float* lowest = strips.lowest.data() + static_cast<std::size_t>(m) * strips.cols;
        const std::int32_t last_strip = cols.last >> strips.col_shift;
        std::int32_t s = cols.first >> strips.col_shift;
        double first_reach = 0;
        for (;; ++s) {
            if (s > last_strip) return false;
            first_reach = reach_.squared_reach(lowest[s]);
            if constexpr (counting) ++tally_.counts.blocks_tested;
            if (within_reach(nearest_in_row(strip_cells(s, cols), gy2), first_reach)) break;
        }
        std::int32_t t = last_strip;
        double last_reach = first_reach;
        for (; t > s; --t) {
            last_reach = reach_.squared_reach(lowest[t]);
            if constexpr (counting) ++tally_.counts.blocks_tested;
            if (within_reach(nearest_in_row(strip_cells(t, cols), gy2), last_reach)) break;
        }
        if (t == s) last_reach = first_reach;
        ends = {{strip_cells(s, cols), first_reach}, {strip_cells(t, cols), last_reach}};
        return true;
    }

    // No less than any accumulator value this source can record in the
    // modes that keep the largest contribution or in the reach-angle map on
    // a cell at squared distance `nearest` or more over ground no lower than
    // `lowest`, which allows `reach`.
    double largest_record(double nearest, float lowest, double reach) const {
        if (in_.setup.mode == cone_mode::reach_angle)
            return steepness_bound(reach, in_.setup.k, nearest);
        return largest_contribution_bound(in_.setup.mode, pair_.zs, pair_.k, nearest, lowest);
    }

    // With the floors of the strips (those modes only): true when no cell of
    // strip s of row m, at squared distance `nearest` or more over ground no
    // lower than `lowest`, which allows `reach`, can be raised by this source.
    bool cannot_raise(std::int32_t m, std::int32_t s, double nearest, float lowest, double reach) {
        if (!in_.strip_floors) return false;
        const double bound = largest_record(nearest, lowest, reach);
        float& floor = in_.strip_floors[static_cast<std::size_t>(m) * in_.ground.at(0).cols + s];
        if (static_cast<double>(floor) >= bound) return true;
        const std::int32_t shift = lowest_ground_pyramid::strip_shift;
        floor = lowest_accumulator(in_.work.sums.row(m),
                                   {s << shift, std::min(in_.header.ncols, (s + 1) << shift) - 1});
        return static_cast<double>(floor) >= bound;
    }

    // The same for level 1 block (band, col), whose bound is the lowest of
    // its strips' bounds as last found.
    bool block_cannot_raise(std::int32_t band, std::int32_t col, double nearest, float lowest,
                            double reach) {
        if (!in_.block_floors) return false;
        const double bound = largest_record(nearest, lowest, reach);
        const lowest_ground_pyramid::level& stacks = in_.ground.at(1);
        float& floor = in_.block_floors[static_cast<std::size_t>(band) * stacks.cols + col];
        if (static_cast<double>(floor) >= bound) return true;
        const std::int32_t strip_cols = in_.ground.at(0).cols;
        // The pyramid's own rows: a band of rows (compute_cone_band) has fewer
        // than its header.
        const std::int32_t last = std::min(in_.ground.at(0).rows, (band + 1) << stacks.row_shift);
        float lowest_floor = std::numeric_limits<float>::infinity();
        for (std::int32_t m = band << stacks.row_shift; m < last; ++m) {
            lowest_floor = std::min(
                lowest_floor, in_.strip_floors[static_cast<std::size_t>(m) * strip_cols + col]);
        }
        floor = lowest_floor;
        return static_cast<double>(floor) >= bound;
    }

    // The cells of row m (at pair_.delta_y) from strip `first` to strip
    // `last` that go to the fused kernel: the ends cut to the chords of the
    // row within the reach of their strips (never beyond their own strip),
    // then widened within the window to whole steps of the kernel's
    // vectors: the extra cells are tested like any other and cost less than
    // the kernel's tail would. Two segments of a row lie a whole strip
    // apart, which the widening cannot cross, so no cell is tested twice.
    cell_span segment_cols(const reached_strip& first, const reached_strip& last) const {
        return segment_between(first.cells, last.cells, chord_half(first.reach),
                               chord_half(last.reach));
    }

    // The cells on either side of the source within `reach` along the row
    // at pair_.delta_y (cells_within_reach_scaled).
    std::int32_t chord_half(double reach) const {
        return cells_within_reach_scaled(squared_reach_along_row(reach, pair_.delta_y),
                                         column_scale_, in_.header.ncols);
    }

    // segment_cols with the halves of its end strips' chords given.
    cell_span segment_between(cell_span first_cells, cell_span last_cells, std::int32_t first_half,
                              std::int32_t last_half) const {
        constexpr std::int32_t step = 8;
        static_assert(2 * step <= (1 << lowest_ground_pyramid::strip_shift));
        const std::int32_t ncols = in_.header.ncols;
        cell_span cols{std::max(first_cells.first, clipped_span(col_, first_half, ncols).first),
                       std::min(last_cells.last, clipped_span(col_, last_half, ncols).last)};
        cols.first = std::min(cols.first, first_cells.last);
        cols.last = std::max(cols.last, last_cells.first);
        const std::int32_t wanted = (cols.last - cols.first + step) / step * step;
        cols.last = std::min(window_.cols.last, cols.first + wanted - 1);
        cols.first = std::max(window_.cols.first, cols.last - wanted + 1);
        return cols;
    }

    void test_segment(std::int32_t m, const reached_strip& first, const reached_strip& last) {
        run_segment(m, segment_cols(first, last));
    }

    // Cells `cols` of row m (segment_cols) to the fused kernel.
    void run_segment(std::int32_t m, cell_span cols) {
        const grid_header& h = in_.header;
        pair_.delta_y = cell_offset(m, row_, h.dy);
        segment_kernel kernel = working_ ? in_.fused_directed : in_.fused;
        if (in_.setup.mode == cone_mode::reach_angle) {
            if (window_may_bite(m, cols)) {
                test_angles_in_steps(m, cols);
                return;
            }
            kernel = working_ ? in_.fused_directed : in_.fused_angles;
        }
        const std::int32_t count = cols.last - cols.first + 1;
        std::int32_t* contributions =
            is_mean_mode(in_.setup.mode) ? in_.work.contributions.row(m) : nullptr;
        const std::int32_t passed =
            kernel({in_.dem.row(m), in_.work.sums.row(m), contributions, cols.first, count, col_,
                    h.dx, z_, h.nodata, in_.squared_offsets, working_, in_.setup.reference.limit,
                    float_bound_, in_.float_offsets, in_.nodata_floats, nodata_below_},
                   pair_);
        if constexpr (counting) {
            tally_.counts.cells_tested += static_cast<std::uint64_t>(count);
            ++tally_.counts.segments_tested;
            tally_.counts.cells_under_cone += static_cast<std::uint64_t>(passed);
        }
    }

    // The reach-angle map: false when every cell of `cols` of row m that
    // can pass the cone test lies less than the source's rise above the
    // floor below or above the apex, so that pair_steepness is h²/d² for
    // each (the fused kernel's). Such a cell lies no lower than its strip's
    // lowest and below the headroom, which the float sum z + 0.1 leaves
    // within 0.1 + |z|·2^-24 above z; the margins are far above the rounding
    // of h and of the squares.
    bool window_may_bite(std::int32_t m, cell_span cols) const {
        const double below = pair_.zs - static_cast<double>(deepest_ground(m, cols));
        const double above = 0.2 + std::fabs(static_cast<double>(z_)) * 0x1p-20;
        return !(std::max(below, above) < angles_.rise * (1 - 0x1p-30));
    }

    // The lowest ground of the strips of row m that hold cells `cols`.
    float deepest_ground(std::int32_t m, cell_span cols) const {
        const lowest_ground_pyramid::level& strips = in_.ground.at(0);
        const float* lowest = strips.lowest.data() + static_cast<std::size_t>(m) * strips.cols;
        float deepest = std::numeric_limits<float>::infinity();
        for (std::int32_t s = cols.first >> strips.col_shift; s <= cols.last >> strips.col_shift;
             ++s)
            deepest = std::min(deepest, lowest[s]);
        return deepest;
    }

    // The reach-angle map where the window may bite: the cells `cols` of
    // row m in the two steps of test_strip, kernel_cells at a time.
    void test_angles_in_steps(std::int32_t m, cell_span cols) {
        const grid_header& h = in_.header;
        const float* ground = in_.dem.row(m);
        float* sums = in_.work.sums.row(m);
        std::array<std::uint8_t, kernel_cells> marks;
        for (std::int32_t first = cols.first; first <= cols.last; first += kernel_cells) {
            const std::int32_t count = std::min(kernel_cells, cols.last - first + 1);
            const std::int32_t marked = mark_cells_under_cone<false>(
                ground, sums, first, count, col_, h.dx, z_, h.nodata, pair_, marks.data());
            if constexpr (counting) {
                tally_.counts.cells_tested += static_cast<std::uint64_t>(count);
                ++tally_.counts.segments_tested;
                tally_.counts.cells_under_cone += static_cast<std::uint64_t>(marked);
            }
            if (marked == 0) continue;
            record_marked_angles(marks.data(), first, count, col_, m - row_, h.dx, ground, sums,
                                 pair_, working_, in_.setup.reference.limit, angles_, nullptr, m);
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
        if (sights_only_) {
            note_sights(m, cols, ground);
            return;
        }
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
            const std::int32_t passed =
                in_.fused({ground, sums, contributions, cols.first, count, col_, h.dx, z_, h.nodata,
                           in_.squared_offsets, nullptr, 0, float_bound_, in_.float_offsets,
                           in_.nodata_floats, nodata_below_},
                          pair_);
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

    // find_sights: notes the cells `cols` of row m that pass the cone and
    // direction tests.
    void note_sights(std::int32_t m, cell_span cols, const float* ground) {
        const grid_header& h = in_.header;
        std::array<std::uint8_t, kernel_cells> marks;
        const std::int32_t count = cols.last - cols.first + 1;
        if (mark_cells_under_cone<false>(ground, nullptr, cols.first, count, col_, h.dx, z_,
                                         h.nodata, pair_, marks.data()) == 0)
            return;
        for (std::int32_t i = 0; i < count; ++i) {
            if (!marks[i]) continue;
            const std::int32_t q = cols.first + i;
            cone_pair p = pair_;
            p.zt = ground[q];
            p.delta_x = cell_offset(q, col_, h.dx);
            if (working_ && !within_sector(p, *working_, in_.setup.reference.limit)) continue;
            sight_->clear_to(m, q);  // noted
        }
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
    double column_scale_;  // reach_cell_scale of the columns
    cone_pair pair_;
    search_window window_;
    std::optional<sight_walk> sight_;  // with the line-of-sight option only
    bool by_rows_ = false;             // the walk by rows (walk_rows)
    bool sights_only_ = false;         // find_sights under way
    bool nodata_below_ = false;        // segment_cells::nodata_below
    float float_bound_ = -1;           // float_cone_bound, -1 for the test in double
};

}  // namespace velmora
