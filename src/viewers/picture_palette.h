#pragma once
#include <array>
#include <cstdint>

namespace velmora {

// One colour-table entry of a device-independent bitmap, in its byte order.
struct rgb_quad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    bool operator==(const rgb_quad&) const = default;
};

using colour_table = std::array<rgb_quad, 256>;

inline constexpr std::uint8_t white_index = 255;
inline constexpr std::uint8_t blue_index = 0;

// The viewers' fixed palette: a blue-to-red ramp (entry i has red i and blue
// 255 - i) in entries 0 ... 254, and white in entry 255, the colour of cells
// that are no source or lie outside the value range.
constexpr colour_table viewer_palette() {
    colour_table table{};
    for (int i = 0; i < 255; ++i) {
        table[i].red = static_cast<std::uint8_t>(i);
        table[i].blue = static_cast<std::uint8_t>(255 - i);
    }
    table[white_index] = rgb_quad{255, 255, 255, 0};
    return table;
}

}  // namespace velmora
