/*
 * Derives the constants of a propagation once, so that the loops over sources and targets need not
 * repeat the trigonometry.
 */
#include "engine/cone_setup.h"

namespace velmora {

cone_setup make_cone_setup(const grid_header& header, const cone_parameters& parameters) {
    cone_setup setup;
    setup.mode = mode_of(parameters);
    setup.cone_angle = parameters.cone_angle;
    setup.k = cone_cotangent(parameters.cone_angle);
    setup.floor = header.zmin - floor_depth;
    setup.directed = parameters.angle_option == 1 || parameters.angle_option == 2;
    setup.per_source = parameters.angle_option == 2;
    setup.reference.half_width = parameters.range_direction;
    // An azimuth of 90 becomes 360, which is east.
    setup.reference.theta = parameters.angle_option == 1
                                ? azimuth_to_angle(static_cast<float>(parameters.direction_angle))
                                : 0.0;
    // The direction comes first because the limit is computed from its unit vector. With theta 0
    // the limit is cos(half_width), about 0.5 for 60 degrees, and holds for whichever direction a
    // source brings.
    if (parameters.angle_option > 0) {
        set_direction(setup.reference);
        set_sector_limit(setup.reference);
    }
    setup.speed_factor = parameters.speed_factor;
    setup.mean_block_mass = parameters.mean_block_mass;
    setup.line_of_sight = parameters.line_of_sight;
    setup.sight_tolerance = parameters.sight_tolerance;
    return setup;
}

}  // namespace velmora
