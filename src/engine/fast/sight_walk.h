#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/line_of_sight.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The line-of-sight rule of line_of_sight.h for one source and its targets
// one after another, giving the very answers of clear_sight_reference with
// less work:
// - the path is walked row by row, each row's cells found from the path's
//   inequality by whole-number division instead of tried one by one, from
//   the source outwards, and the walk ends at the first cell that blocks;
// - the cell that blocked the last target is remembered and tried first:
//   targets behind the same ridge usually have it on their path, and when it
//   lies on the path (the same whole-number test) and blocks (the same
//   height arithmetic) the answer is the one the full walk would give.
class sight_walk {
  public:
    sight_walk(const value_grid& dem, const grid_header& header, double tolerance, std::int32_t row,
               std::int32_t col)
        : dem_(dem), header_(header), tolerance_(tolerance), row_(row), col_(col) {}

    // True when nothing blocks the sight line from the source to (m, q).
    bool clear_to(std::int32_t m, std::int32_t q) {
        const std::int32_t u = q - col_;
        const std::int32_t v = m - row_;
        if (u == 0 && v == 0) return true;
        const sight_line line =
            make_sight_line(u, v, header_.dx, header_.dy, dem_(row_, col_), dem_(m, q), tolerance_);
        if (has_blocker_ && !is_end(blocker_a_, blocker_b_, u, v) &&
            on_sight_path(blocker_a_, blocker_b_, u, v) && blocks(line, blocker_a_, blocker_b_)) {
            return false;
        }
        const std::int32_t step = v < 0 ? -1 : 1;
        const std::int32_t rows = v < 0 ? -v : v;
        for (std::int32_t i = 0; i <= rows; ++i) {
            const std::int32_t b = i * step;
            std::int32_t first = 0;
            std::int32_t last = 0;
            path_cells_of_row(u, v, b, first, last);
            // From the source outwards along the row.
            const bool forward = u >= 0;
            for (std::int32_t n = 0; n <= last - first; ++n) {
                const std::int32_t a = forward ? first + n : last - n;
                if (is_end(a, b, u, v)) continue;
                if (blocks(line, a, b)) {
                    has_blocker_ = true;
                    blocker_a_ = a;
                    blocker_b_ = b;
                    return false;
                }
            }
        }
        return true;
    }

  private:
    static bool is_end(std::int32_t a, std::int32_t b, std::int32_t u, std::int32_t v) {
        return (a == 0 && b == 0) || (a == u && b == v);
    }

    bool blocks(const sight_line& line, std::int32_t a, std::int32_t b) const {
        const double height = sight_height(line, a, b, header_.dx, header_.dy);
        return blocks_sight(dem_(row_ + b, col_ + a), header_.nodata, height);
    }

    static std::int64_t floor_div(std::int64_t n, std::int64_t d) {
        const std::int64_t q = n / d;
        return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
    }
    static std::int64_t ceil_div(std::int64_t n, std::int64_t d) { return -floor_div(-n, d); }

    // The columns a of path row b: between 0 and u, and with
    // -w <= 2·(v·a - u·b) <= w, w = |u| + |v|, as on_sight_path says.
    static void path_cells_of_row(std::int32_t u, std::int32_t v, std::int32_t b,
                                  std::int32_t& first, std::int32_t& last) {
        std::int64_t lo = std::min(0, u);
        std::int64_t hi = std::max(0, u);
        if (v != 0) {
            // With v < 0 the inequality holds for -v, -b alike.
            const std::int64_t vv = v < 0 ? -static_cast<std::int64_t>(v) : v;
            const std::int64_t bb = v < 0 ? -static_cast<std::int64_t>(b) : b;
            const std::int64_t w = std::llabs(static_cast<std::int64_t>(u)) + vv;
            const std::int64_t centre = 2 * static_cast<std::int64_t>(u) * bb;
            lo = std::max(lo, ceil_div(centre - w, 2 * vv));
            hi = std::min(hi, floor_div(centre + w, 2 * vv));
        }
        first = static_cast<std::int32_t>(lo);
        last = static_cast<std::int32_t>(hi);
    }

    const value_grid& dem_;
    const grid_header& header_;
    double tolerance_;
    std::int32_t row_;
    std::int32_t col_;
    bool has_blocker_ = false;
    std::int32_t blocker_a_ = 0;
    std::int32_t blocker_b_ = 0;
};

}  // namespace velmora
