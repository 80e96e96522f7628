#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/fast/cone_window.h"
#include "engine/fast/sight_sweep.h"
#include "engine/line_of_sight.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The answers of one source for the targets it was asked about, over their
// bounding box: found once by one thread and read by the tasks of every
// group of target rows.
struct source_sights {
    static constexpr std::uint8_t blocked = 0, clear = 1, not_asked = 2;
    search_window window{{0, -1}, {0, -1}};
    std::vector<std::uint8_t> answers;  // per cell of the window

    std::uint8_t at(std::int32_t m, std::int32_t q) const {
        if (m < window.rows.first || m > window.rows.last || q < window.cols.first ||
            q > window.cols.last)
            return not_asked;
        return answers[static_cast<std::size_t>(m - window.rows.first) *
                           static_cast<std::size_t>(window.cols.last - window.cols.first + 1) +
                       static_cast<std::size_t>(q - window.cols.first)];
    }
};

// The line-of-sight rule of line_of_sight.h for one source and its targets
// one after another, giving the very answers of clear_sight_reference with
// less work:
// - the step that blocked the last target is remembered and tried first:
//   targets behind the same ridge usually cross it too, and when the new
//   line has a crossing at that step (along the same main direction, on the
//   same side) and it blocks (the rule's own arithmetic), the answer is the
//   one the full walk would give;
// - the targets of a source can first be noted (note_targets) and then
//   decided all at once by a sight_sweep (decide_noted); only those it
//   leaves undecided are walked;
// - or the answers are read from those found before (read_from);
// - otherwise the crossings are walked from the source outwards, the
//   position across carried from step to step as a whole quotient and
//   remainder instead of divided anew, and the walk ends at the first
//   crossing that blocks.
class sight_walk {
  public:
    sight_walk(const value_grid& dem, const grid_header& header, double tolerance, std::int32_t row,
               std::int32_t col)
        : dem_(dem),
          header_(header),
          nodata_(header.nodata),
          tolerance_(tolerance),
          row_(row),
          col_(col) {}

    // From now on the targets asked for are only noted (and answered as
    // blocked), until decide_noted.
    void note_targets() {
        noting_ = true;
        noted_.clear();
        sweep_.reset();
    }
    // The targets noted are decided at once by a sight_sweep; from now on
    // they are answered from it and any other by the walk.
    void decide_noted() {
        noting_ = false;
        if (noted_.empty()) return;
        sweep_.emplace(dem_, header_, tolerance_, row_, col_);
        sweep_->sweep(noted_, true);
    }

    // Decides every target noted, by the sweep or the walk, into `found`.
    void decide_noted_into(source_sights& found) {
        decide_noted();
        found.window = sight_sweep::bounding_window(noted_);
        const std::size_t width =
            static_cast<std::size_t>(found.window.cols.last - found.window.cols.first + 1);
        found.answers.assign(
            found.window.rows.empty()
                ? 0
                : static_cast<std::size_t>(found.window.rows.last - found.window.rows.first + 1) *
                      width,
            source_sights::not_asked);
        for (const sight_sweep::target& t : noted_) {
            found.answers[static_cast<std::size_t>(t.row - found.window.rows.first) * width +
                          static_cast<std::size_t>(t.col - found.window.cols.first)] =
                clear_to(t.row, t.col) ? source_sights::clear : source_sights::blocked;
        }
    }

    // From now on the targets `found` holds are answered from it, any other
    // by the walk.
    void read_from(const source_sights* found) {
        noting_ = false;
        sweep_.reset();
        found_ = found;
    }

    // True when nothing blocks the sight line from the source to (m, q).
    bool clear_to(std::int32_t m, std::int32_t q) {
        if (noting_) {
            noted_.push_back({m, q});
            return false;
        }
        if (found_) {
            const std::uint8_t known = found_->at(m, q);
            if (known != source_sights::not_asked) return known == source_sights::clear;
        }
        if (sweep_) {
            const sight_answer known = sweep_->answer(m, q);
            if (known != sight_answer::undecided) return known == sight_answer::clear;
        }
        const sight_line line =
            make_sight_line(q - col_, m - row_, dem_(row_, col_), dem_(m, q), tolerance_);
        if (line.steps <= 1) return true;
        if (has_blocker_ && blocker_by_columns_ == line.by_columns && blocker_step_ == line.step &&
            blocker_k_ < line.steps) {
            const std::int64_t w = static_cast<std::int64_t>(line.across) * blocker_k_;
            const std::int64_t b = floor_quotient(w, line.steps);
            if (blocks(line, blocker_k_, static_cast<std::int32_t>(b), w - b * line.steps))
                return false;
        }
        std::int32_t b = 0;
        std::int64_t e = 0;
        for (std::int32_t k = 1; k < line.steps; ++k) {
            e += line.across;
            if (e >= line.steps) {
                e -= line.steps;
                ++b;
            } else if (e < 0) {
                e += line.steps;
                --b;
            }
            if (!blocks(line, k, b, e)) continue;
            has_blocker_ = true;
            blocker_by_columns_ = line.by_columns;
            blocker_step_ = line.step;
            blocker_k_ = k;
            return false;
        }
        return true;
    }

  private:
    // The crossing at step k, b cells across and e / n beyond.
    bool blocks(const sight_line& line, std::int32_t k, std::int32_t b, std::int64_t e) const {
        const std::int32_t along = line.step * k;
        float g0;
        float g1;
        if (line.by_columns) {
            const std::int32_t c = col_ + along;
            g0 = dem_(row_ + b, c);
            g1 = e == 0 ? g0 : dem_(row_ + b + 1, c);
        } else {
            const float* ground = dem_.row(row_ + along) + col_ + b;
            g0 = ground[0];
            g1 = e == 0 ? g0 : ground[1];
        }
        return crossing_blocks(g0, g1, e, line.steps, nodata_, scaled_sight_height(line, k));
    }

    const value_grid& dem_;
    const grid_header& header_;
    double nodata_;
    double tolerance_;
    std::int32_t row_;
    std::int32_t col_;
    bool has_blocker_ = false;
    bool blocker_by_columns_ = true;
    std::int32_t blocker_step_ = 1;
    std::int32_t blocker_k_ = 0;
    bool noting_ = false;
    std::vector<sight_sweep::target> noted_;
    std::optional<sight_sweep> sweep_;
    const source_sights* found_ = nullptr;
};

}  // namespace velmora
