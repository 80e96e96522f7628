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
// (the DEM values; the apex lift of the cone plays no part). The ground
// under it is known where it crosses the lines that join neighbouring cell
// centres across its main direction, and there it is interpolated linearly
// between those two centres:
//
//   main direction: with the source at (0, 0) and the target at (u, v) in
//         cell offsets (u columns, v rows), along the columns when
//         |u| >= |v|, else along the rows; n = |u| (or |v|) whole steps, the
//         offset across it w = v (or u).
//   crossings: at each step k = 1 .. n - 1 the line lies w·k / n cells
//         across; with w·k = n·b + e, 0 <= e < n, it passes between the cell
//         b across (ground g0) and the cell b + 1 across (ground g1) of that
//         step, at e / n of the way. At e = 0 it passes the centre of the
//         first and its ground is g0 alone.
//   blocked: the crossing's ground is above the line plus the tolerance,
//         both times n, in double precision:
//             n·g0 + e·(g1 − g0)  >  (n·zs + k·(zt − zs)) + n·tolerance.
//         Ground equal to it does not block. Both sides are exact when the
//         ground values are multiples of a common step no finer than 2^-21
//         of the highest and the line is shorter than 2^20 cells, as on any
//         DEM, so a plane whose cells hold its exact values never stands
//         above its own sight lines. A crossing next to a nodata cell holds
//         no ground and never blocks; a not-a-number elevation never
//         compares above and does not block either.
//
// Neighbouring cells (n <= 1) see each other always. Every engine decides a pair with these
// functions, so that all of them give the same bits.

namespace velmora {

// The sight line of one pair, in the terms of the comment above.
struct sight_line {
    bool by_columns = true;       // the main direction: columns (|u| >= |v|) or rows
    std::int32_t steps = 0;       // n
    std::int32_t across = 0;      // w, signed
    std::int32_t step = 1;        // the sign of u (by columns) or of v (by rows)
    double scaled_source = 0;     // n·zs [m]
    double rise = 0;              // zt - zs [m]
    double scaled_tolerance = 0;  // n·tolerance [m]
};

inline sight_line make_sight_line(std::int32_t u, std::int32_t v, float zs, float zt,
                                  double tolerance) {
    sight_line s;
    const std::int32_t au = u < 0 ? -u : u;
    const std::int32_t av = v < 0 ? -v : v;
    s.by_columns = au >= av;
    s.steps = s.by_columns ? au : av;
    s.across = s.by_columns ? v : u;
    s.step = (s.by_columns ? u : v) < 0 ? -1 : 1;
    const double n = static_cast<double>(s.steps);
    s.scaled_source = n * static_cast<double>(zs);
    s.rise = static_cast<double>(zt) - static_cast<double>(zs);
    s.scaled_tolerance = n * tolerance;
    return s;
}

// floor(a / b) for b > 0.
inline std::int64_t floor_quotient(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The line plus the tolerance at step k, times n.
inline double scaled_sight_height(const sight_line& s, std::int32_t k) {
    return (s.scaled_source + static_cast<double>(k) * s.rise) + s.scaled_tolerance;
}

// The ground of a crossing e / n of the way from g0 to g1, times n, against
// the height scaled_sight_height gave for its step.
inline bool crossing_blocks(float g0, float g1, std::int64_t e, std::int32_t n, double nodata,
                            double height) {
    if (is_nodata_cell(g0, nodata)) return false;
    double ground = static_cast<double>(n) * static_cast<double>(g0);
    if (e != 0) {
        if (is_nodata_cell(g1, nodata)) return false;
        ground += static_cast<double>(e) * (static_cast<double>(g1) - static_cast<double>(g0));
    }
    return ground > height;
}

}  // namespace velmora
