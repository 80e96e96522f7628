#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/fast/sight_path_rows.h"
#include "engine/line_of_sight.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// The line-of-sight rule of line_of_sight.h for one source and its targets
// one after another, giving the very answers of clear_sight_reference with
// less work:
// - the cell that blocked the last target is remembered and tried first:
//   targets behind the same ridge usually have it on their path, and when it
//   lies on the path (the same whole-number test) and blocks (the same
//   height arithmetic) the answer is the one the full walk would give;
// - otherwise the path is walked row by row from the source outwards, each
//   row's cells found by sight_path_rows, and the walk ends at the first
//   cell that blocks;
// - a cell is first held against a cheaper height without the division,
//   t' = a·(dx·u·dx / length²) + b·(dy·v·dy / length²), and only ground
//   above that height less a margin is put to the rule itself. Every path
//   cell lies in the rectangle of the two ends, so its true projection is
//   within 0..1 and needs no clamp, and the rule's t and t' lie within 4.2
//   and 4.1 units of rounding (2^-53) of it; the two heights differ by less
//   than 16·2^-53·(|zs| + |rise| + |tolerance|); the margin is 1e-13 times
//   that sum, several hundred times more, and no ground above the rule's
//   height is ever passed over.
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
        const double per_col = header_.dx * line.qx / line.length2;
        const double per_row = header_.dy * line.qy / line.length2;
        const double margin =
            1e-13 * (std::fabs(line.zs) + std::fabs(line.rise) + std::fabs(line.tolerance));
        const bool forward = u >= 0;
        for (sight_path_rows rows(u, v); !rows.done(); rows.next()) {
            const std::int32_t b = rows.b();
            const std::int32_t first = rows.first();
            const std::int32_t last = rows.last();
            const float* ground = dem_.row(row_ + b) + col_;
            const double along_row = static_cast<double>(b) * per_row;
            // From the source outwards along the row.
            for (std::int32_t n = 0; n <= last - first; ++n) {
                const std::int32_t a = forward ? first + n : last - n;
                const double t = along_row + static_cast<double>(a) * per_col;
                const double rough = (line.zs + t * line.rise) + line.tolerance;
                if (!(static_cast<double>(ground[a]) > rough - margin)) continue;
                if (is_end(a, b, u, v) || !blocks(line, a, b)) continue;
                has_blocker_ = true;
                blocker_a_ = a;
                blocker_b_ = b;
                return false;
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
