/*
 * Converts what a pass over the sources accumulated into final cell values, one row at a time.
 * finish_result_row picks a row routine by mode; the routines for the largest and mean values
 * apply the speed factor and, for energies, the block mass only here. The mean, envelope and reach
 * angle routines also answer a row maximum, because the pass itself does not track those values.
 * largest_result converts the final maximum for the header. No state is shared between rows.
 */
#include "engine/cone_result_row.h"

#include <limits>

#include "engine/cone_arithmetic.h"
#include "engine/reach_angle.h"
#include "grids/markers.h"

namespace velmora {
namespace {

constexpr std::int32_t unreached_code = -1;

// Written as a negated comparison, so a not-a-number accumulator counts as reached.
[[nodiscard]] bool reached(float a) { return !(a < area_tolerance); }

void code_row(const float* sums, std::int32_t cols, std::int32_t* out) {
    for (std::int32_t c = 0; c < cols; ++c) {
        // An accumulator of 3.0 becomes code 3, and an untouched 0 becomes -1.
        out[c] = reached(sums[c]) ? count_code(sums[c]) : unreached_code;
    }
}

// The largest velocity (times the speed factor) or its energy.
template <bool energy>
void largest_value_row(const cone_setup& setup, const float* sums, std::int32_t cols, float* out) {
    const double sf = setup.speed_factor;
    for (std::int32_t c = 0; c < cols; ++c) {
        if (!reached(sums[c])) {
            out[c] = empty_marker;
        } else if constexpr (energy) {
            // The factor scales the velocity before it is squared: 10 m/s with 2000 kg gives 100
            // kJ at factor 1 and 400 kJ at factor 2.
            out[c] = block_energy(static_cast<double>(sums[c]) * sf, setup.mean_block_mass);
        } else {
            out[c] = static_cast<float>(static_cast<double>(sums[c]) * sf);
        }
    }
}

// The mean velocity (times the speed factor) or the energy of it.
template <bool energy>
float mean_value_row(const cone_setup& setup, const float* sums, const std::int32_t* counts,
                     std::int32_t cols, float* out) {
    const double sf = setup.speed_factor;
    float row_max = -std::numeric_limits<float>::infinity();
    for (std::int32_t c = 0; c < cols; ++c) {
        // The count test also keeps the division below from dividing by zero.
        if (!reached(sums[c]) || counts[c] <= 0) {
            out[c] = empty_marker;
            continue;
        }
        float value = static_cast<float>(static_cast<double>(sums[c]) * sf / counts[c]);
        // This is the energy of the mean velocity, not the mean of energies: 10 and 20 m/s with
        // 2000 kg give 225 kJ, not 250.
        if constexpr (energy) value = block_energy(value, setup.mean_block_mass);
        out[c] = value;
        keep_larger(row_max, value);
    }
    return row_max;
}

// The highest cone surface, or the DEM where it stands above that.
float envelope_row(const float* sums, const float* ground, std::int32_t cols, float* out) {
    float row_max = -std::numeric_limits<float>::infinity();
    for (std::int32_t c = 0; c < cols; ++c) {
        const float z = ground[c];
        out[c] = reached(sums[c]) ? sums[c] : empty_marker;
        // Compares with the accumulator, not the marker just written: where no cone came it is 0,
        // so ground at 250 m gives 250.
        if (z > sums[c]) out[c] = z;
        keep_larger(row_max, z);
    }
    return row_max;
}

// The reach angle [degrees] of every reached cell.
float reach_angle_row(const cone_setup& setup, const float* sums, std::int32_t cols, float* out) {
    float row_max = -std::numeric_limits<float>::infinity();
    for (std::int32_t c = 0; c < cols; ++c) {
        // Any positive accumulator counts here, however small; area_tolerance plays no part.
        if (!(sums[c] > 0)) {
            out[c] = empty_marker;
            continue;
        }
        out[c] = reach_angle_degrees(sums[c], setup.cone_angle);
        keep_larger(row_max, out[c]);
    }
    return row_max;
}

}  // namespace

float finish_result_row(const cone_setup& setup, const accumulator_row& row, std::int32_t cols,
                        std::int32_t* codes, float* values) {
    switch (setup.mode) {
        case cone_mode::reach:
        case cone_mode::count:
            code_row(row.sums, cols, codes);
            break;
        case cone_mode::max_energy:
            largest_value_row<true>(setup, row.sums, cols, values);
            break;
        case cone_mode::max_velocity:
            largest_value_row<false>(setup, row.sums, cols, values);
            break;
        case cone_mode::mean_energy:
            return mean_value_row<true>(setup, row.sums, row.counts, cols, values);
        case cone_mode::mean_velocity:
            return mean_value_row<false>(setup, row.sums, row.counts, cols, values);
        case cone_mode::envelope:
            return envelope_row(row.sums, row.ground, cols, values);
        case cone_mode::reach_angle:
            return reach_angle_row(setup, row.sums, cols, values);
    }
    // Leaves the caller's maximum unchanged, since the pass already tracked it for these modes.
    return -std::numeric_limits<float>::infinity();
}

float largest_result(const cone_setup& setup, float running_max) {
    switch (setup.mode) {
        case cone_mode::reach:
            // The reach mode never updates the running maximum, so its fixed code stands in.
            return 1.0f;
        case cone_mode::max_velocity:
            return static_cast<float>(static_cast<double>(running_max) * setup.speed_factor);
        case cone_mode::max_energy:
            return block_energy(static_cast<double>(running_max) * setup.speed_factor,
                                setup.mean_block_mass);
        default:
            // Counts, means, envelopes and reach angles arrive in their final unit; scaling a mean
            // again would apply the factor twice.
            return running_max;
    }
}

}  // namespace velmora
