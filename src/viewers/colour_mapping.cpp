#include "viewers/colour_mapping.h"

#include <algorithm>
#include <cmath>

#include "viewers/picture_palette.h"

namespace velmora {

namespace {
// The ramp's last index used by the mappings; entry 254 is never produced.
constexpr double top_index = 253.0;

std::uint8_t ramp_index(double position) {
    // The formulas stay within 0 ... 253 for every valid input; the clamp only
    // keeps a rounding slip at the range limits inside the palette.
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(position), 0.0, 255.0));
}
}  // namespace

std::uint8_t code_index(std::int32_t code) {
    if (code < 0) return white_index;
    return ramp_index(static_cast<double>(code * 253) / 360.0);
}

value_scale scale_of(const grid_header& header) {
    value_scale scale;
    scale.zmin = header.zmin;
    scale.low = static_cast<float>(header.zmin);
    scale.high = static_cast<float>(header.zmax);
    scale.range = static_cast<float>(header.zmax - header.zmin);
    return scale;
}

std::uint8_t value_index(float value, const value_scale& scale) {
    // Written as "inside" so that a NaN cell falls out as white too.
    const bool inside = value >= scale.low && value <= scale.high;
    if (!inside || scale.range == 0.0f) return white_index;
    const std::uint8_t index =
        ramp_index((static_cast<double>(value) - scale.zmin) * top_index / scale.range);
    return index == 0 ? white_index : index;
}

}  // namespace velmora
