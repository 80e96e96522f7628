#pragma once
#include "engine/cone_arithmetic.h"
#include "engine/cone_mode.h"
#include "engine/cone_parameters.h"
#include "grids/grid_header.h"

namespace velmora {

// The constants of one propagation, taken from the project parameters and
// the header once before the pass over the sources.
struct cone_setup {
    cone_mode mode = cone_mode::reach;
    double cone_angle = 0;    // β [degrees]; the lowest slope looked at for reach angles
    double k = 0;             // cone_cotangent of cone_angle
    double floor = 0;         // header zmin - 0.1: the cones are followed down to here [m]
    bool directed = false;    // angle option 1 or 2: only a sector of directions
    bool per_source = false;  // angle option 2: the direction is each source's code
    // The project's sector (theta 0 with angle option 2); its limit serves
    // every source.
    direction_sector reference;
    double speed_factor = 0;
    double mean_block_mass = 0;
    bool line_of_sight = false;  // the sight test after the direction test
    double sight_tolerance = 0;  // [m]
};

cone_setup make_cone_setup(const grid_header& header, const cone_parameters& parameters);

// The working sector of a source with angle option 2: the reference turned to
// the source's code, an azimuth in whole degrees.
inline direction_sector sector_of_source(const direction_sector& reference, std::int32_t code) {
    direction_sector working = reference;
    working.theta = azimuth_to_angle(static_cast<float>(code));
    set_direction(working);
    return working;
}

}  // namespace velmora
