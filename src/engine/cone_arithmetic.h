#pragma once
#include <cmath>
#include <cstdint>

#include "grids/markers.h"

// The arithmetic of one source and one target cell of the cone method. Every
// propagation (the reference loop and any faster one) goes through these
// functions, so that all of them give the same bits.

namespace velmora {

// π/180 with π taken as 4·arctan(1), computed once.
inline double radians_per_degree() {
    static const double factor = 4.0 * std::atan(1.0) / 180.0;
    return factor;
}

// The apex of a cone sits this far above its source cell [m], so that a source
// on flat ground reaches its own cell.
inline constexpr double source_lift = 0.0001;
// A target at or above the source elevation plus this [m] is never reached.
inline constexpr double target_headroom = 0.1;
// The cones are followed down to this far below the header's zmin [m].
inline constexpr double floor_depth = 0.1;
// 2·g [m/s²]: a block that dropped h metres below the cone moves at √(2·g·h).
inline constexpr double twice_gravity = 19.62312;

// Cotangent of the cone slope β [degrees]: horizontal metres per metre of drop.
inline double cone_cotangent(double cone_angle) {
    return std::tan((90.0 - cone_angle) * radians_per_degree());
}

// Distance along one axis between the centres of two cells [m]. Working on
// index differences keeps the cone test exact at large map coordinates.
inline double cell_offset(std::int32_t target, std::int32_t source, double cell_size) {
    return static_cast<double>(static_cast<std::int64_t>(target) - source) * cell_size;
}

// One source and one target cell.
struct cone_pair {
    double delta_x = 0;  // target x - source x [m]
    double delta_y = 0;  // target y - source y [m]
    double zt = 0;       // target elevation [m]
    double k = 0;        // cone_cotangent of the slope
    double zs = 0;       // source elevation plus source_lift [m]
};

// The squared horizontal distance d² of a pair [m²].
inline double squared_distance(const cone_pair& p) {
    return p.delta_x * p.delta_x + p.delta_y * p.delta_y;
}

// d² - (k·(zs - zt))², d² = squared_distance(p) given: the target lies
// inside the cone when this is strictly negative. No square root, so it
// comes first.
inline double reach_margin_at(double d2, const cone_pair& p) {
    const double drop = p.k * (p.zs - p.zt);
    return d2 - drop * drop;
}

inline double reach_margin(const cone_pair& p) { return reach_margin_at(squared_distance(p), p); }

// Height of the cone surface above the target [m]: zs - d/k - zt, d² =
// squared_distance(p) given.
inline double drop_below_cone_at(double d2, const cone_pair& p) {
    const double d = std::sqrt(d2);
    return (p.zs - d / p.k) - p.zt;
}

inline double drop_below_cone(const cone_pair& p) {
    return drop_below_cone_at(squared_distance(p), p);
}

// A DEM cell holding the header's nodata value is neither source nor target.
[[nodiscard]] inline bool is_nodata_cell(float z, double nodata) {
    return static_cast<float>(std::fabs(z - nodata)) <= area_tolerance;
}

// The cheap test before the cone test: the target lies lower than the source
// plus the headroom, compared in single precision.
[[nodiscard]] inline bool below_source_headroom(float source_z, float target_z) {
    return static_cast<float>(source_z + target_headroom) > target_z;
}

// Cells of the search window on either side of a source along one axis,
// ⌊radius/cell_size⌋ + 1. Negative (or undefined) means an empty window; a
// width beyond the grid is cut to the grid's cell count so no index overflows.
inline std::int32_t window_half_width(double radius, double cell_size, std::int32_t cells) {
    const double half = std::floor(radius / cell_size) + 1.0;
    if (!(half >= 0.0)) return -1;
    return half >= cells ? cells : static_cast<std::int32_t>(half);
}

// Velocity of a block [m/s] that dropped `drop` metres below the cone, before
// the speed factor. A target above the apex (possible only next to the
// source) contributes 0 rather than the root of a negative number.
inline float block_velocity(double drop) {
    return drop > 0 ? static_cast<float>(std::sqrt(drop * twice_gravity)) : 0.0f;
}

// Elevation of the cone surface over the target [m].
inline float cone_surface(double drop, double zt) {
    return static_cast<float>(static_cast<double>(static_cast<float>(drop)) + zt);
}

// Kinetic energy [kJ] of a block of mean_block_mass kg at velocity [m/s].
inline float block_energy(double velocity, double mean_block_mass) {
    return static_cast<float>(velocity * velocity * (mean_block_mass * 0.5) / 1000.0);
}

// Result code of a reach or count accumulator. The count is kept whole in 32
// bits; a float accumulator counts exactly up to 2^24.
inline std::int32_t count_code(float accumulator) {
    return static_cast<std::int32_t>(std::nearbyint(accumulator));
}

// The allowed directions around one direction.
struct direction_sector {
    double ux = 0;          // cos θ
    double uy = 0;          // sin θ
    double half_width = 0;  // half-opening [degrees]
    double theta = 0;       // direction [degrees], counter-clockwise from east
    double limit = 0;       // smallest accepted cosine between bearing and direction
};

// Azimuth a [degrees, clockwise from north] to θ [degrees, counter-clockwise
// from east], in (0, 360] for a in [0, 360): 90 gives 360, 0 gives 90.
inline double azimuth_to_angle(float a) {
    const double t = 450.0 - a;
    return t > 360.0 ? t - 360.0 : t;
}

// The unit vector of the sector's theta.
inline void set_direction(direction_sector& s) {
    s.ux = std::cos(s.theta * radians_per_degree());
    s.uy = std::sin(s.theta * radians_per_degree());
}

// The limit from the edge of the sector, cos(half_width) up to rounding. Call
// after set_direction.
inline void set_sector_limit(direction_sector& s) {
    const double edge = (s.half_width + s.theta) * radians_per_degree();
    s.limit = std::cos(edge) * s.ux + std::sin(edge) * s.uy;
}

// √(a² + b² + c²) into length; false when the sum overflows or is undefined.
[[nodiscard]] inline bool try_vector_length(double a, double b, double c, double& length) {
    length = std::sqrt(a * a + b * b + c * c);
    return std::isfinite(length);
}

// Cosine between the bearing (dx, dy) and the sector's direction; dx and dy
// become the unit bearing. A zero bearing (the source cell itself) gives 1. A
// length that overflows counts as 0 (no bearing); it cannot
// happen for a pair whose reach_margin was negative.
inline double sector_cosine(double& dx, double& dy, const direction_sector& s) {
    double n = 0;
    if (!try_vector_length(dx, dy, 0.0, n)) n = 0;
    if (n > 0) {
        dx = dx / n;
        dy = dy / n;
        return dy * s.uy + dx * s.ux;
    }
    return 1.0;
}

// The direction test of a pair inside the cone: the target's bearing lies
// within the limit of the direction. The source cell always passes, even
// when the limit rounds above 1 for a sector of zero width.
[[nodiscard]] inline bool within_sector(const cone_pair& p, const direction_sector& working,
                                        double limit) {
    if (p.delta_x == 0 && p.delta_y == 0) return true;
    double dx = p.delta_x;
    double dy = p.delta_y;
    return !(sector_cosine(dx, dy, working) < limit);
}

}  // namespace velmora
