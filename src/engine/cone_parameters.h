#pragma once
#include <cstdint>
#include <optional>

#include "engine/cone_mode.h"
#include "project/project_parameters.h"

namespace velmora {

// What the cone propagation reads of a project: the output type, the cone and
// the direction limits. The engines take this record, never the project or
// the program's shared state.
struct cone_parameters {
    std::int32_t method = 0;        // 0 reach (-1/1), 1 count, 2 energies [kJ], 3 velocity [m/s]
    std::int32_t value_method = 0;  // 0 maximum, 1 mean
    double cone_angle = 0;          // slope of the cone [degrees]
    std::int32_t angle_option = 0;  // 0 no limit, 1 one direction, 2 direction per source cell
    double direction_angle = 0;     // azimuth for angle option 1 [degrees]
    double range_direction = 0;     // half-width of the allowed sector [degrees]
    double speed_factor = 0;        // velocity multiplication factor
    double mean_block_mass = 0;     // [kg]
    // A target counts for a source only when the ground between them stays
    // below their sight line plus sight_tolerance [m] (line_of_sight.h).
    bool line_of_sight = false;
    double sight_tolerance = 0;
    // What a command asks for outright (the envelope, the reach-angle map),
    // whatever the project's output type; none: the output type says.
    std::optional<cone_mode> mode;
};

// What the engines record per cell: the mode asked for, or the project's
// output type.
[[nodiscard]] constexpr cone_mode mode_of(const cone_parameters& p) {
    return p.mode ? *p.mode : cone_mode_of(p.method, p.value_method);
}

inline cone_parameters cone_parameters_of(const project_parameters& p) {
    cone_parameters c{p.method,          p.value_method,    p.cone_angle,   p.angle_option,
                      p.direction_angle, p.range_direction, p.speed_factor, p.mean_block_mass};
    c.line_of_sight = p.line_of_sight == 1;
    c.sight_tolerance = p.line_of_sight_tolerance;
    return c;
}

}  // namespace velmora
