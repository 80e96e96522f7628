/*
 * Holds the built-in colour ramps and turns a position between 0 and 1 into a colour by mixing the
 * two neighbouring stops. The ramps sit in one static table that lookup by name and the list of
 * names both walk, so a ramp added there appears in both.
 */
#include "maps/colour_ramps.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Splits 0xRRGGBB by shifting; each cast keeps the low eight bits, so 0x440154 gives 0x44, 0x01
// and 0x54.
constexpr map_colour hex(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// b - a is computed as int, so a falling channel gives a negative step instead of wrapping.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

map_colour colour_ramp::at(double t) const {
    if (stops.empty()) return {};
    // Written as a negation so that NaN also ends here and never becomes an index.
    if (!(t > 0)) return stops.front();
    if (t >= 1) return stops.back();
    // With eleven stops, t = 0.25 gives position 2.5: halfway between stops 2 and 3.
    const double position = t * static_cast<double>(stops.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(position));
    const double part = position - static_cast<double>(low);
    const map_colour& a = stops[low];
    // A ramp with a single stop has no next one; the limit keeps the index at 0.
    const map_colour& b = stops[std::min(low + 1, stops.size() - 1)];
    return {mix(a.red, b.red, part), mix(a.green, b.green, part), mix(a.blue, b.blue, part)};
}

// Eleven samples of each ramp at 0, 0.1, ... 1; between them the ramps are
// close to linear in RGB, so interpolation keeps them perceptually even.
const std::vector<colour_ramp>& colour_ramps() {
    static const std::vector<colour_ramp> ramps = {
        {"viridis",
         {hex(0x440154), hex(0x482475), hex(0x414487), hex(0x355f8d), hex(0x2a788e), hex(0x21918c),
          hex(0x22a884), hex(0x44bf70), hex(0x7ad151), hex(0xbddf26), hex(0xfde725)}},
        {"magma",
         {hex(0x000004), hex(0x140e36), hex(0x3b0f70), hex(0x641a80), hex(0x8c2981), hex(0xb73779),
          hex(0xde4968), hex(0xf7705c), hex(0xfe9f6d), hex(0xfecf92), hex(0xfcfdbf)}},
        {"inferno",
         {hex(0x000004), hex(0x160b39), hex(0x420a68), hex(0x6a176e), hex(0x932667), hex(0xbc3754),
          hex(0xdd513a), hex(0xf37819), hex(0xfca50a), hex(0xf6d746), hex(0xfcffa4)}},
    };
    return ramps;
}

std::optional<colour_ramp> ramp_named(std::string_view name) {
    for (const colour_ramp& r : colour_ramps())
        if (r.name == name) return r;
    return std::nullopt;
}

std::string ramp_name_list() {
    std::string list;
    for (const colour_ramp& r : colour_ramps()) {
        if (!list.empty()) list += ", ";
        list += r.name;
    }
    return list;
}

}  // namespace velmora
