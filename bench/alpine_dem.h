#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/find_source_border.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

// Synthetic alpine ground for the benchmarks, the same on every machine:
// ridged relief between 1500 and 3000 m with bands of cliffs along the
// contours, and border sources on the cliffs.

namespace velmora::bench {

// A value in [0, 1) for a lattice point, from an integer hash.
inline double lattice_value(std::int64_t i, std::int64_t j, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4Full ^
                      (static_cast<std::uint64_t>(seed) << 32);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) * 0x1p-53;
}

// Smoothly interpolated lattice noise in [0, 1).
inline double value_noise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto i = static_cast<std::int64_t>(fx);
    const auto j = static_cast<std::int64_t>(fy);
    const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double u = smooth(x - fx);
    const double v = smooth(y - fy);
    const double a = lattice_value(i, j, seed) * (1 - u) + lattice_value(i + 1, j, seed) * u;
    const double b =
        lattice_value(i, j + 1, seed) * (1 - u) + lattice_value(i + 1, j + 1, seed) * u;
    return a * (1 - v) + b * v;
}

// Ridges and valleys of about `wavelength` metres, with finer relief on them.
inline double ridged_relief(double x, double y, double wavelength) {
    double sum = 0;
    double weight = 0;
    double amplitude = 1;
    for (int octave = 0; octave < 6; ++octave) {
        const double scale = std::ldexp(1.0, octave) / wavelength;
        const double n = value_noise(x * scale, y * scale, 17u + octave);
        sum += amplitude * (octave < 2 ? 1 - std::fabs(2 * n - 1) : n);
        weight += amplitude;
        amplitude *= 0.5;
    }
    return sum / weight;
}

// The elevation [m] of raw relief h in [0, 1]: a cliff about 70 m high
// wherever h crosses a multiple of 0.12, over a few metres of ground.
inline double with_cliff_bands(double h) {
    const double band = h / 0.25;
    const double step = std::floor(band);
    const double rise = std::clamp((band - step - 0.5) / 0.03 + 0.5, 0.0, 1.0);
    return 1100.0 * h + 70.0 * (step + rise);
}

struct alpine_case {
    grid_header header;
    value_grid dem;
    coded_grid sources;  // prepared codes: the downslope azimuth, -1 elsewhere
    std::int64_t source_count = 0;
};

// n x n cells of `cell` metres at Swiss map coordinates, 1500 to 3000 m;
// the sources thinned to the borders of their areas, or all of them.
inline alpine_case alpine_ground(std::int32_t n, double cell = 5.0, bool border_only = true) {
    alpine_case a;
    grid_header& h = a.header;
    h.tag = "DSAA";
    h.ncols = n;
    h.nrows = n;
    h.xmin = 2600000.0 + cell / 2;
    h.ymin = 1200000.0 + cell / 2;
    h.xmax = h.xmin + (n - 1) * cell;
    h.ymax = h.ymin + (n - 1) * cell;
    h.dx = cell;
    h.dy = cell;
    h.nodata = -9999.0;
    h.zmin = 0;  // as source preparation leaves it
    h.zmax = 360;

    value_grid raw(n, n);
    double low = 1e300;
    double high = -1e300;
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            const double z = with_cliff_bands(ridged_relief(c * cell, r * cell, 4000.0));
            raw(r, c) = static_cast<float>(z);
            low = std::min(low, z);
            high = std::max(high, z);
        }
    }
    a.dem.resize(n, n);
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c)
            a.dem(r, c) = static_cast<float>(1500.0 + 1500.0 * (raw(r, c) - low) / (high - low));
    raw.release();

    // Source areas: ground steeper than 55°; each cell's code is the azimuth
    // it faces (downslope, clockwise from north).
    const double steep = std::tan(55.0 * M_PI / 180);
    a.sources.ready = true;
    a.sources.codes.resize(n, n, -1);
    for (std::int32_t r = 1; r + 1 < n; ++r) {
        for (std::int32_t c = 1; c + 1 < n; ++c) {
            const double gx = (a.dem(r, c + 1) - a.dem(r, c - 1)) / (2 * cell);
            const double gy = (a.dem(r + 1, c) - a.dem(r - 1, c)) / (2 * cell);
            if (std::hypot(gx, gy) <= steep) continue;
            const double azimuth = std::atan2(-gx, -gy) * 180 / M_PI;
            a.sources.codes(r, c) = static_cast<std::int32_t>(std::lround(azimuth + 360)) % 360;
        }
    }
    if (border_only) {
        code_grid border_map;
        silent_progress quiet;
        find_source_border(a.sources.codes, border_map, h, 0, 1, -1, true, quiet);
    }
    for (std::size_t i = 0; i < a.sources.codes.size(); ++i)
        a.source_count += a.sources.codes.data()[i] >= 0;
    return a;
}

}  // namespace velmora::bench
