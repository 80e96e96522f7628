/*
 * Steps along one axis of the sight line and finds each crossing on the other axis in whole
 * numbers, so no rounding builds up along the way.
 */
#include "engine/clear_sight_reference.h"

#include "engine/line_of_sight.h"

namespace velmora {

bool clear_sight_reference(const value_grid& dem, const grid_header& header, double tolerance,
                           std::int32_t r, std::int32_t c, std::int32_t m, std::int32_t q) {
    const sight_line line = make_sight_line(q - c, m - r, dem(r, c), dem(m, q), tolerance);
    // Both end cells are left out, so neighbouring cells always see each other.
    for (std::int32_t k = 1; k < line.steps; ++k) {
        const std::int64_t w = static_cast<std::int64_t>(line.across) * k;
        const std::int64_t b = floor_quotient(w, line.steps);
        // With across -2, steps 5 and k 1, b is -1 and e is 3: the crossing lies 3/5 past cell -1,
        // at -0.4.
        const std::int64_t e = w - b * line.steps;
        const std::int32_t along = line.step * k;
        const auto across = static_cast<std::int32_t>(b);
        // The two cells of the step, the second only when the crossing
        // lies beyond the first's centre.
        const float g0 = line.by_columns ? dem(r + across, c + along) : dem(r + along, c + across);
        const float g1 = e == 0            ? g0
                         : line.by_columns ? dem(r + across + 1, c + along)
                                           : dem(r + along, c + across + 1);
        if (crossing_blocks(g0, g1, e, line.steps, header.nodata, scaled_sight_height(line, k)))
            return false;
    }
    return true;
}

}  // namespace velmora
