#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/fast/cone_window.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// What the sweep found for one target of a source.
enum class sight_answer : std::uint8_t { clear, blocked, undecided };

// The line-of-sight rule of line_of_sight.h for one source and a set of
// target cells at once, by a sweep that carries the horizon outwards from
// the source, one quarter of the directions at a time (targets east of the
// source at least as far as they lie north or south, those west, those
// north, those south), each along its main direction.
//
// In a quarter, the line to the target n steps out and w across passes
// step k at t = w / n times k across, and that crossing blocks when its
// slope from the source, σ_k(t) = (g_k(t) − zs − tolerance) / k, lies above
// the target's, (zt − zs) / n, g_k the ground of step k interpolated between
// its cell centres: over t each step's σ_k is linear between centres 1 / k
// apart. The horizon H(t) is the highest σ_k(t) of the steps passed. The
// sweep keeps two bounds of it over bins of t: above, the highest σ_k
// anywhere in the bin; below, the highest of the steps' lowest σ_k in the
// bin (H is at least each step's σ_k). Step k is taken into bins at most
// half its centres' spacing wide (and no wider than 1/16 for the nearest
// steps), so its highest and lowest in a bin lie at the bin's ends or at
// the one centre inside; as the steps go out the bins are halved, each half
// keeping the bounds of the whole, which still hold over it. The targets
// of step n are held against the bounds of their bin before step n joins
// them: clear when their slope lies above the upper bound, blocked when
// below the lower one, otherwise undecided, for the rule itself. Only the
// directions of targets still ahead are kept up.
//
// Both decisions keep a margin of 1e-12 times the size of the heights
// involved, thousands of times the rounding of the slopes and of the rule's
// own arithmetic. A crossing next to nodata (or a not-a-number elevation)
// holds no ground: it never raises the upper bound, and a bin with one
// keeps its lower bound from the other steps only.
//
// Planes (and any ground whose horizon is a target's own slope) leave
// their targets undecided.
class sight_sweep {
  public:
    sight_sweep(const value_grid& dem, const grid_header& header, double tolerance,
                std::int32_t row, std::int32_t col);

    // A target cell of the grid.
    struct target {
        std::int32_t row, col;
    };
    // The bounding box of targets, empty for none.
    static search_window bounding_window(const std::vector<target>& targets);

    // Decides the targets given; `where_cheaper`: only in the quarters where
    // the sweep costs less than walking their lines would.
    void sweep(const std::vector<target>& targets, bool where_cheaper = false);

    // The answer for target (m, q), undecided for a target not given.
    sight_answer answer(std::int32_t m, std::int32_t q) const {
        if (m < window_.rows.first || m > window_.rows.last || q < window_.cols.first ||
            q > window_.cols.last)
            return sight_answer::undecided;
        return answers_[static_cast<std::size_t>(m - window_.rows.first) * width_ +
                        static_cast<std::size_t>(q - window_.cols.first)];
    }

  private:
    // One quarter: the cell at step k and w across is at row offset
    // k·main_rows + w·across_rows and column offset k·main_cols +
    // w·across_cols; `diagonal` when its targets include those with |w| = n.
    struct quarter {
        std::int32_t main_rows, main_cols, across_rows, across_cols;
        bool diagonal;
    };
    // A target of a quarter as (step, across).
    using step_target = std::pair<std::int32_t, std::int32_t>;
    bool worth_sweeping(std::span<const step_target> steps) const;
    void sweep_quarter(const quarter& way, std::span<const step_target> steps);
    // Reads the ground of cells first .. last across at step k into
    // ground_; false when one holds none.
    bool read_ground(const quarter& way, std::int32_t k, std::int64_t first, std::int64_t last);
    const float* cell(const quarter& way, std::int32_t k, std::int32_t w) const {
        return dem_.row(row_ + k * way.main_rows + w * way.across_rows) + col_ + k * way.main_cols +
               w * way.across_cols;
    }
    sight_answer& answer_at(const quarter& way, std::int32_t k, std::int32_t w) {
        const std::int32_t m = row_ + k * way.main_rows + w * way.across_rows;
        const std::int32_t q = col_ + k * way.main_cols + w * way.across_cols;
        return answers_[static_cast<std::size_t>(m - window_.rows.first) * width_ +
                        static_cast<std::size_t>(q - window_.cols.first)];
    }

    const value_grid& dem_;
    double nodata_;
    double tolerance_;
    std::int32_t row_;
    std::int32_t col_;
    float zs_;
    search_window window_{{0, -1}, {0, -1}};
    std::size_t width_ = 0;
    std::vector<sight_answer> answers_;
    // Per bin of t, the bounds of the horizon.
    std::vector<double> upper_;
    std::vector<double> lower_;
    // Per step, the slopes at the bin ends (-inf without ground).
    std::vector<double> at_ends_;
    // The ground of one step's cells across.
    std::vector<double> ground_;
    std::vector<double> spare_upper_;
    std::vector<double> spare_lower_;
    // Per step, the lowest and highest direction w / n of the targets
    // beyond it (n = 0: none).
    struct direction {
        std::int64_t w = 0;
        std::int64_t n = 0;
    };
    std::vector<direction> lowest_;
    std::vector<direction> highest_;
    // The targets of each quarter in turn, in order of step.
    std::vector<step_target> steps_;
    // Per quarter and step, where its targets start in steps_.
    std::vector<std::size_t> first_of_;
    double size_ = 0;  // the largest |elevation| met so far [m]
};

}  // namespace velmora
