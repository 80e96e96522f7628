#include "engine/clear_sight_reference.h"

#include <algorithm>

#include "engine/line_of_sight.h"

namespace velmora {

bool clear_sight_reference(const value_grid& dem, const grid_header& header, double tolerance,
                           std::int32_t r, std::int32_t c, std::int32_t m, std::int32_t q) {
    const std::int32_t u = q - c;
    const std::int32_t v = m - r;
    const sight_line line =
        make_sight_line(u, v, header.dx, header.dy, dem(r, c), dem(m, q), tolerance);
    for (std::int32_t b = std::min(0, v); b <= std::max(0, v); ++b) {
        for (std::int32_t a = std::min(0, u); a <= std::max(0, u); ++a) {
            if ((a == 0 && b == 0) || (a == u && b == v)) continue;
            if (!on_sight_path(a, b, u, v)) continue;
            const double height = sight_height(line, a, b, header.dx, header.dy);
            if (blocks_sight(dem(r + b, c + a), header.nodata, height)) return false;
        }
    }
    return true;
}

}  // namespace velmora
