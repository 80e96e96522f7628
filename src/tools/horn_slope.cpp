#include "tools/horn_slope.h"

#include <cmath>

#include "engine/cone_arithmetic.h"
#include "engine/empty_dem_cells.h"

namespace velmora {

namespace {

// The 3 × 3 window around a cell, w[i][j] with i the row offset + 1 towards
// the north and j the column offset + 1 towards the east.
struct horn_window {
    double w[3][3] = {};
};

}  // namespace

surface_gradient horn_gradient(const value_grid& dem, const grid_header& header, std::int32_t row,
                               std::int32_t col) {
    surface_gradient g;
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    if (rows < 2 || cols < 2) return g;
    const float centre = dem(row, col);
    if (is_empty_ground(centre, header.nodata)) return g;

    // An empty cell counts at the centre's elevation, and so does a cell
    // beyond the grid extrapolated from an empty one.
    const auto empty = [&](std::int32_t r, std::int32_t c) {
        return is_empty_ground(dem(r, c), header.nodata);
    };
    const auto at = [&](std::int32_t r, std::int32_t c) -> double {
        return empty(r, c) ? centre : dem(r, c);
    };
    const auto beyond = [&](std::int32_t er, std::int32_t ec, std::int32_t ir,
                            std::int32_t ic) -> double {
        if (empty(er, ec) || empty(ir, ic)) return centre;
        return 2.0 * dem(er, ec) - dem(ir, ic);
    };
    const bool edge_row = row == 0 || row == rows - 1;
    horn_window win;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            std::int32_t r = row + i - 1;
            std::int32_t c = col + j - 1;
            // On the first and last rows the missing column is the cell's own.
            if (edge_row && (c < 0 || c >= cols)) c = col;
            const bool row_out = r < 0 || r >= rows;
            const bool col_out = c < 0 || c >= cols;
            if (!row_out && !col_out) {
                win.w[i][j] = at(r, c);
            } else if (row_out) {
                // Across the first or last row: 2·(edge) − (the row beyond).
                win.w[i][j] = beyond(row, c, row - (r - row), c);
            } else {
                win.w[i][j] = beyond(r, col, r, col - (c - col));
            }
        }
    }
    const auto& w = win.w;
    g.east = ((w[0][2] + 2.0 * w[1][2] + w[2][2]) - (w[0][0] + 2.0 * w[1][0] + w[2][0])) /
             (8.0 * header.dx);
    g.north = ((w[2][0] + 2.0 * w[2][1] + w[2][2]) - (w[0][0] + 2.0 * w[0][1] + w[0][2])) /
              (8.0 * header.dy);
    g.valid = true;
    return g;
}

double slope_degrees(const surface_gradient& g) {
    return std::atan(std::sqrt(g.east * g.east + g.north * g.north)) / radians_per_degree();
}

double downslope_azimuth(const surface_gradient& g) {
    if (g.east == 0 && g.north == 0) return 0;
    double a = std::atan2(-g.east, -g.north) / radians_per_degree();
    if (a < 0) a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

}  // namespace velmora
