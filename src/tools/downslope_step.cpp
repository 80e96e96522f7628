#include "tools/downslope_step.h"

#include <cmath>

#include "engine/empty_dem_cells.h"

namespace velmora {

namespace {

// A ratio standing for an infinite slope when the normal has no column part.
constexpr double steep_ratio = 10000000.0;

double sign_of(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

}  // namespace

downslope downslope_step(const value_grid& dem, const grid_header& header, std::int32_t r,
                         std::int32_t c) {
    if (is_empty_ground(dem(r, c), header.nodata) ||
        is_empty_ground(dem(r, c + 1), header.nodata) ||
        is_empty_ground(dem(r + 1, c), header.nodata) ||
        is_empty_ground(dem(r + 1, c + 1), header.nodata))
        return {};

    const auto z = [&](std::int32_t row, std::int32_t col) {
        return static_cast<double>(dem(row, col));
    };
    // Upward normal of the surface; its horizontal part points downhill
    // (nx along the columns, ny along the rows).
    double nx = -(z(r, c + 1) - z(r, c - 1)) * 2.0 * header.dy;
    double ny = -2.0 * header.dx * (z(r + 1, c) - z(r - 1, c));
    const double nz = 2.0 * header.dx * 2.0 * header.dy;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0) {  // zero only for a cell size of 0 on level ground
        nx /= length;
        ny /= length;
    }
    const double t = nx != 0 ? ny / nx : sign_of(ny) * steep_ratio;

    // A level row direction (ny = 0, so t = 0) steps to -1 rows when the
    // ground falls east or not at all, to +1 when it falls west.
    if (nx >= 0) return {1, t > 0 ? 1 : -1};
    return {-1, t > 0 ? -1 : 1};
}

}  // namespace velmora
