#pragma once
#include <cstdint>

namespace velmora {

// What compute_cones records per cell.
enum class cone_mode {
    reach,          // 1 where any source reaches (codes)
    count,          // number of sources that reach (codes)
    max_energy,     // energy [kJ] of the fastest block (values)
    max_velocity,   // velocity [m/s] of the fastest block (values)
    mean_energy,    // energy [kJ] of the mean velocity (values)
    mean_velocity,  // mean velocity [m/s] (values)
    envelope,       // highest cone surface, or the DEM where higher (values)
    reach_angle,    // steepest cone slope [degrees] under which a source reaches (values)
};

// The mode of the project's output type as the project file numbers it:
// Method: 0 reach, 1 count, 2 energy, 3 velocity, with Value_method: 1 the
// mean of energies and velocities, any other value the maximum. A method
// outside 0..3 never passes validation and is taken as reach, but for 4 the
// envelope and 5 the reach-angle map, which no project holds (a command
// asks for those with cone_parameters::mode).
constexpr cone_mode cone_mode_of(std::int32_t method, std::int32_t value_method) {
    const bool mean = value_method == 1;
    switch (method) {
        case 1:
            return cone_mode::count;
        case 2:
            return mean ? cone_mode::mean_energy : cone_mode::max_energy;
        case 3:
            return mean ? cone_mode::mean_velocity : cone_mode::max_velocity;
        case 4:
            return cone_mode::envelope;
        case 5:
            return cone_mode::reach_angle;
        default:
            return cone_mode::reach;
    }
}

// Reach and count results are held in the result grid's codes, the others in its values.
[[nodiscard]] constexpr bool result_in_codes(cone_mode mode) {
    return mode == cone_mode::reach || mode == cone_mode::count;
}

[[nodiscard]] constexpr bool is_mean_mode(cone_mode mode) {
    return mode == cone_mode::mean_energy || mode == cone_mode::mean_velocity;
}

}  // namespace velmora
