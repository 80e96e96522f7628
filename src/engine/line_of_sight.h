#pragma once
#include <cstdint>
#include <cstdlib>

#include "engine/cone_arithmetic.h"

// The line-of-sight test of one source and one target cell, an optional
// test after the cone and direction tests: a block does not pass through a
// ridge.
//
// The sight line joins the centre of the source cell at the source's ground
// elevation zs to the centre of the target cell at its ground elevation zt
// (the DEM values; the apex lift of the cone plays no part). The target
// counts for the source only when no cell of the sight line's path has its
// ground above the line plus the tolerance:
//
//   path: every cell whose closed square the segment between the two centres
//         touches (the supercover line), the source and the target cells
//         left out. With the source at (0, 0) and the target at (u, v) in
//         cell offsets (u columns, v rows), the cell at (a, b) is on the path
//         when a lies between 0 and u, b between 0 and v, and
//         2·|v·a − u·b| <= |u| + |v|: whole numbers, so the path is exact.
//         Where the segment runs through a corner of four cells all four
//         are on it.
//   line height at a path cell: the height of the sight line at the point of
//         the segment nearest to the cell's centre, zs + t·(zt − zs) with
//         t = ((a·dx)·(u·dx) + (b·dy)·(v·dy)) / ((u·dx)² + (v·dy)²) clamped
//         to 0..1, in metres and double precision, computed by sight_height.
//   blocked: the cell's ground g is above the line height plus the
//         tolerance, g > zs + t·(zt − zs) + tolerance. Ground equal to it
//         does not block, so neither does an even slope along the line.
//         A nodata cell holds no ground and never blocks; a not-a-number
//         elevation never compares above and does not block either.
//
// Every engine decides a pair with these functions, so that all of them give
// the same bits.

namespace velmora {

// The sight line of one pair, in the terms of the comment above.
struct sight_line {
    std::int32_t u = 0;  // target column - source column
    std::int32_t v = 0;  // target row - source row
    double qx = 0;       // u·dx [m]
    double qy = 0;       // v·dy [m]
    double length2 = 0;  // qx² + qy² [m²]
    double zs = 0;       // source ground [m]
    double rise = 0;     // zt - zs [m]
    double tolerance = 0;
};

inline sight_line make_sight_line(std::int32_t u, std::int32_t v, double dx, double dy, float zs,
                                  float zt, double tolerance) {
    sight_line s;
    s.u = u;
    s.v = v;
    s.qx = static_cast<double>(u) * dx;
    s.qy = static_cast<double>(v) * dy;
    s.length2 = s.qx * s.qx + s.qy * s.qy;
    s.zs = zs;
    s.rise = static_cast<double>(zt) - static_cast<double>(zs);
    s.tolerance = tolerance;
    return s;
}

// True when the cell at offset (a, b) from the source lies on the path of the
// sight line to (u, v), the two end cells included.
inline bool on_sight_path(std::int32_t a, std::int32_t b, std::int32_t u, std::int32_t v) {
    if (a < (u < 0 ? u : 0) || a > (u > 0 ? u : 0)) return false;
    if (b < (v < 0 ? v : 0) || b > (v > 0 ? v : 0)) return false;
    const std::int64_t cross = static_cast<std::int64_t>(v) * a - static_cast<std::int64_t>(u) * b;
    return 2 * std::llabs(cross) <=
           std::llabs(static_cast<std::int64_t>(u)) + std::llabs(static_cast<std::int64_t>(v));
}

// The line height plus the tolerance over the path cell at offset (a, b).
inline double sight_height(const sight_line& s, std::int32_t a, std::int32_t b, double dx,
                           double dy) {
    const double px = static_cast<double>(a) * dx;
    const double py = static_cast<double>(b) * dy;
    double t = (px * s.qx + py * s.qy) / s.length2;
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    return (s.zs + t * s.rise) + s.tolerance;
}

// The ground of a path cell against the height sight_height gave for it.
inline bool blocks_sight(float ground, double nodata, double height) {
    return !is_nodata_cell(ground, nodata) && static_cast<double>(ground) > height;
}

}  // namespace velmora
