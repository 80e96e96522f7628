#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct map_colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const map_colour&) const = default;
};

// A colour ramp: evenly spaced stops from the lowest value (first) to the
// highest (last), interpolated linearly in between.
struct colour_ramp {
    std::string name;
    std::vector<map_colour> stops;

    // The colour at t in [0, 1] (clamped).
    map_colour at(double t) const;
};

// The perceptually ordered ramps a map can use; the first is the default.
const std::vector<colour_ramp>& colour_ramps();
std::optional<colour_ramp> ramp_named(std::string_view name);
// "viridis, magma, inferno", for the message that refuses another name.
std::string ramp_name_list();

}  // namespace velmora
