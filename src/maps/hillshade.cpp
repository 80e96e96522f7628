#include "maps/hillshade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/value_statistics.h"

namespace velmora {

namespace {

// The light of a cell under four suns at 225°, 270°, 315° and 360° (0 ... 1),
// each weighted by the square of the slope's component across its rays, so
// that a slope is lit mostly by the sun that strikes it obliquely (the
// weights of gdaldem -multidirectional, after Mark's oblique-weighted
// relief). The rises are of the ground per metre towards the west and the
// north; the altitude is in radians.
double multidirectional_light(double west_rise, double north_rise, double altitude) {
    const double steepness = west_rise * west_rise + north_rise * north_rise;
    const double sin_alt = std::sin(altitude);
    if (steepness == 0.0) return sin_alt;
    const double cos_alt = std::cos(altitude);
    const double diagonal = cos_alt * std::cos(225.0 * std::numbers::pi / 180.0);
    // The light of the cell's plane under each sun, before dividing by the
    // length of the plane's normal.
    const double from_225 = std::max(0.0, sin_alt + (west_rise - north_rise) * diagonal);
    const double from_270 = std::max(0.0, sin_alt - west_rise * cos_alt);
    const double from_315 = std::max(0.0, sin_alt + (west_rise + north_rise) * diagonal);
    const double from_360 = std::max(0.0, sin_alt - north_rise * cos_alt);
    const double weight_225 = 0.5 * steepness - west_rise * north_rise;
    const double weight_270 = west_rise * west_rise;
    const double weight_315 = steepness - weight_225;
    const double weight_360 = north_rise * north_rise;
    // The weights add up to twice the steepness.
    const double mean = (weight_225 * from_225 + weight_270 * from_270 + weight_315 * from_315 +
                         weight_360 * from_360) /
                        (2 * steepness);
    return mean / std::sqrt(1 + steepness);
}

}  // namespace

grid<std::uint8_t> hillshade(const value_grid& dem, const grid_header& header, sun_position sun) {
    const int rows = dem.rows();
    const int cols = dem.cols();
    grid<std::uint8_t> shade(rows, cols, 0);
    constexpr double degree = std::numbers::pi / 180.0;
    const double zenith = (90.0 - sun.altitude) * degree;
    // Azimuth in the mathematical sense: counter-clockwise from east.
    const double azimuth = (360.0 - sun.azimuth + 90.0) * degree;
    const double dx = std::fabs(header.dx);
    const double dy = std::fabs(header.dy);

    auto valid = [&](int r, int c) {
        return is_valid_cell(dem(r, c), header.nodata, cell_kind::elevation);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!valid(r, c)) continue;
            const double centre = dem(r, c);
            // z(i, j) with i the rows to the north, j the columns to the east.
            auto z = [&](int i, int j) {
                const int rr = r + i;
                const int cc = c + j;
                if (rr < 0 || rr >= rows || cc < 0 || cc >= cols || !valid(rr, cc)) return centre;
                return static_cast<double>(dem(rr, cc));
            };
            // Horn: a b c over d e f over g h i, north at the top.
            const double a = z(1, -1), b = z(1, 0), cc = z(1, 1);
            const double d = z(0, -1), f = z(0, 1);
            const double g = z(-1, -1), h = z(-1, 0), i = z(-1, 1);
            const double dzdx = ((cc + 2 * f + i) - (a + 2 * d + g)) / (8 * dx);
            const double dzdy = ((g + 2 * h + i) - (a + 2 * b + cc)) / (8 * dy);
            double lit = 0;
            if (sun.multidirectional) {
                // dzdx rises to the east, dzdy to the south.
                lit = multidirectional_light(-dzdx, -dzdy, sun.altitude * degree);
            } else {
                const double slope = std::atan(std::hypot(dzdx, dzdy));
                const double aspect = std::atan2(dzdy, -dzdx);
                lit = std::max(0.0,
                               std::cos(zenith) * std::cos(slope) +
                                   std::sin(zenith) * std::sin(slope) * std::cos(azimuth - aspect));
            }
            // gdaldem: 1 + 254 * lit, rounded half up.
            const double grey = 1.0 + 254.0 * lit;
            shade(r, c) = static_cast<std::uint8_t>(std::clamp(std::floor(grey + 0.5), 1.0, 255.0));
        }
    }
    return shade;
}

}  // namespace velmora
