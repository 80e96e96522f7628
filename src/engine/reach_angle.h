#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/cone_arithmetic.h"
#include "grids/grid_header.h"

// The reach angle of a cell: the steepest cone slope β under which some
// source still reaches it. A run with slope β reaches the cell exactly when
// β lies below that angle (up to the rounding of the cone test), so one pass
// answers every slope from the lowest one looked at up to 90°.
//
// The angle is carried as its squared tangent, which the cone test gives
// without a root: with k = cot β, the target passes d² < (k·h)² while
// tan²β < h²/d², h the height of the apex over the target. The search window
// of a run also shrinks with β: ⌊rise·k/size⌋ + 1 cells either side of the
// source, rise its height above the floor, so a cell n ≥ 2 cells away along
// an axis stays inside while tan β ≤ rise/((n − 1)·size). That limit only
// bites for ground below the floor or sources just above it, but a run
// honours it, so the angle does too.

namespace velmora {

// What one source's reach angles need besides the pair.
struct angle_window {
    double rise = 0;  // source elevation above the floor [m]
    double dx = 0;    // cell sizes [m]
    double dy = 0;
};

inline angle_window angle_window_of(float z, double floor, const grid_header& header) {
    return {z - floor, header.dx, header.dy};
}

// tan² of the steepest slope at which the window still holds a cell
// `offset` cells from the source along an axis of cells `cell_size` wide;
// unbounded for the source's own row or column and its neighbours.
inline double window_steepness(double rise, std::int32_t offset, double cell_size) {
    const std::int64_t n = offset < 0 ? -static_cast<std::int64_t>(offset) : offset;
    if (n < 2) return std::numeric_limits<double>::infinity();
    const double t = rise / (static_cast<double>(n - 1) * std::fabs(cell_size));
    return t * t;
}

// A pair's h²/d² `s`, h its drop from the apex, lowered to the steepest
// slope at which the window still holds the target, rows and cols cells away.
inline double within_window(double s, double h, const angle_window& w, std::int32_t rows,
                            std::int32_t cols) {
    // With |h| ≤ rise the window cannot bite: d ≥ n·size, so h²/d² lies
    // below rise²/((n − 1)·size)² by a factor of (n − 1)²/n², far more than
    // any rounding. Most pairs end here.
    if (h * h <= w.rise * w.rise) return s;
    const double by_rows = window_steepness(w.rise, rows, w.dy);
    const double by_cols = window_steepness(w.rise, cols, w.dx);
    if (by_rows < s) s = by_rows;
    if (by_cols < s) s = by_cols;
    return s;
}

// tan² of the steepest slope under which the source of the pair reaches its
// target, rows and cols cells away: infinite for the source's own cell.
inline double pair_steepness(const cone_pair& p, const angle_window& w, std::int32_t rows,
                             std::int32_t cols) {
    const double h = p.zs - p.zt;
    const double d2 = p.delta_x * p.delta_x + p.delta_y * p.delta_y;
    return within_window((h * h) / d2, h, w, rows, cols);
}

// Keeps the largest steepness of the cell in its accumulator a, in single
// precision (a float's rounding moves the angle by less than 1e-6°). Every
// pair recorded passed the cone test at the lowest slope, so its steepness is
// kept above 0, which tells a reached cell from an unreached one.
//
// The steepness as the accumulator holds it.
inline float steepness_value(double steepness) {
    constexpr float smallest = std::numeric_limits<float>::min();
    const float s = static_cast<float>(steepness);
    return s >= smallest ? s : smallest;
}

inline void record_reach_angle(double steepness, float& a) {
    const float s = steepness_value(steepness);
    if (s > a) a = s;
}

// The reach angle [degrees] of a reached cell's accumulator, within
// [lowest, 90]: a cell reached at the lowest slope is never given less.
inline float reach_angle_degrees(float a, double lowest) {
    double angle = std::atan(std::sqrt(static_cast<double>(a))) / radians_per_degree();
    if (angle < lowest) angle = lowest;
    if (angle > 90.0) angle = 90.0;
    return static_cast<float>(angle);
}

}  // namespace velmora
