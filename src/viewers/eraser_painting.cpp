#include "viewers/eraser_painting.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "viewers/bitmap_description.h"
#include "viewers/picture_palette.h"

namespace velmora {

std::optional<std::uint8_t> paint_index_for(int buttons) {
    if (buttons == left_button) return white_index;
    if (buttons == right_button) return blue_index;
    return std::nullopt;
}

namespace {
int rounded(double v) { return static_cast<int>(std::clamp(std::nearbyint(v), -1e9, 1e9)); }
int block_start(double v) { return rounded(v - rounded(v) % pixels_per_cell); }
}  // namespace

pixel_point block_corner(double x, double y) { return {block_start(x), block_start(y)}; }

void paint_block(pixel_array& pixels, pixel_point corner, std::uint8_t index) {
    for (int y = std::max(corner.y, 0); y < std::min(corner.y + pixels_per_cell, pixels.height());
         ++y)
        for (int x = std::max(corner.x, 0);
             x < std::min(corner.x + pixels_per_cell, pixels.width()); ++x)
            pixels(x, y) = index;
}

}  // namespace velmora
