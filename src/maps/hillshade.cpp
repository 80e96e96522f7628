#include "maps/hillshade.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "engine/row_ranges.h"
#include "tools/value_statistics.h"

namespace velmora {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// The light of a plane under the sun as the dot product of its unit normal
// and the unit vector towards the sun: with the rises p = dz/dx (east) and
// q = dz/dy (south), the normal (-p, -q, 1) / sqrt(1 + p² + q²), so that
// slope and aspect never need an angle. The constants are the sun's.
struct single_sun {
    double up = 0;     // sin(altitude)
    double east = 0;   // cos(altitude) x the sun's eastward part
    double south = 0;  // cos(altitude) x the sun's southward part

    explicit single_sun(const sun_position& sun) {
        // The same angles as slope, aspect and azimuth in the mathematical
        // sense (counter-clockwise from east) would give.
        const double zenith = (90.0 - sun.altitude) * degree;
        const double azimuth = (360.0 - sun.azimuth + 90.0) * degree;
        up = std::cos(zenith);
        east = std::sin(zenith) * std::cos(azimuth);
        south = -std::sin(zenith) * std::sin(azimuth);
    }

    double light(double dzdx, double dzdy) const {
        return std::max(
            0.0, (up - east * dzdx - south * dzdy) / std::sqrt(1.0 + dzdx * dzdx + dzdy * dzdy));
    }
};

// The light of a cell under four suns at 225°, 270°, 315° and 360° (0 ... 1),
// each weighted by the square of the slope's component across its rays, so
// that a slope is lit mostly by the sun that strikes it obliquely (the
// weights of gdaldem -multidirectional, after Mark's oblique-weighted
// relief). The rises are of the ground per metre towards the west and the
// north.
struct four_suns {
    double sin_alt = 0;
    double cos_alt = 0;
    double diagonal = 0;

    explicit four_suns(const sun_position& sun) {
        sin_alt = std::sin(sun.altitude * degree);
        cos_alt = std::cos(sun.altitude * degree);
        diagonal = cos_alt * std::cos(225.0 * degree);
    }

    double light(double west_rise, double north_rise) const {
        const double steepness = west_rise * west_rise + north_rise * north_rise;
        if (steepness == 0.0) return sin_alt;
        // The light of the cell's plane under each sun, before dividing by
        // the length of the plane's normal.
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
};

struct shading {
    const value_grid& dem;
    const grid_header& header;
    bool multidirectional;
    single_sun single;
    four_suns four;
    double dx;
    double dy;

    shading(const value_grid& d, const grid_header& h, const sun_position& sun)
        : dem(d),
          header(h),
          multidirectional(sun.multidirectional),
          single(sun),
          four(sun),
          dx(std::fabs(h.dx)),
          dy(std::fabs(h.dy)) {}

    bool valid(int r, int c) const {
        return is_valid_cell(dem(r, c), header.nodata, cell_kind::elevation);
    }

    std::uint8_t grey(int r, int c) const {
        const int rows = dem.rows();
        const int cols = dem.cols();
        if (!valid(r, c)) return 0;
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
        // dzdx rises to the east, dzdy to the south.
        const double lit = multidirectional ? four.light(-dzdx, -dzdy) : single.light(dzdx, dzdy);
        // gdaldem: 1 + 254 * lit, rounded half up.
        const double shade = 1.0 + 254.0 * lit;
        return static_cast<std::uint8_t>(std::clamp(std::floor(shade + 0.5), 1.0, 255.0));
    }
};

}  // namespace

grid<std::uint8_t> hillshade_of_cells(const value_grid& dem, const grid_header& header,
                                      sun_position sun, const std::vector<int>& rows,
                                      const std::vector<int>& cols) {
    const int out_rows = static_cast<int>(rows.size());
    const int out_cols = static_cast<int>(cols.size());
    grid<std::uint8_t> shade(out_rows, out_cols, 0);
    const shading s(dem, header, sun);
    const int threads =
        row_pass_threads(0, static_cast<std::int64_t>(out_rows) * std::max(1, out_cols));
    for_row_ranges(out_rows, threads, [&](std::int32_t first, std::int32_t last) {
        for (int i = first; i < last; ++i) {
            if (rows[i] < 0) continue;
            for (int j = 0; j < out_cols; ++j)
                if (cols[j] >= 0) shade(i, j) = s.grey(rows[i], cols[j]);
        }
    });
    return shade;
}

grid<std::uint8_t> hillshade(const value_grid& dem, const grid_header& header, sun_position sun) {
    std::vector<int> rows(static_cast<std::size_t>(dem.rows()));
    std::vector<int> cols(static_cast<std::size_t>(dem.cols()));
    std::iota(rows.begin(), rows.end(), 0);
    std::iota(cols.begin(), cols.end(), 0);
    return hillshade_of_cells(dem, header, sun, rows, cols);
}

}  // namespace velmora
