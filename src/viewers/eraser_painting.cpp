/*
 * Turns pointer input into painted blocks: the button picks the palette index, positions snap to
 * block corners, and the path between two corners becomes a list of blocks to fill.
 */
#include "viewers/eraser_painting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "viewers/bitmap_description.h"
#include "viewers/picture_palette.h"

namespace velmora {

std::optional<std::uint8_t> paint_index_for(int buttons) {
    if (buttons == left_button) return white_index;
    if (buttons == right_button) return blue_index;
    return std::nullopt;
}

namespace {
// The clamp keeps huge coordinates within int before the cast.
int rounded(double v) { return static_cast<int>(std::clamp(std::nearbyint(v), -1e9, 1e9)); }
// 7.4 rounds to 7, remainder 1, and 6.4 rounds to 6. Left of zero the remainder is negative, so -1
// lands on block 0 as well.
int block_start(double v) { return rounded(v - rounded(v) % pixels_per_cell); }
}  // namespace

pixel_point block_corner(double x, double y) { return {block_start(x), block_start(y)}; }

std::vector<pixel_point> blocks_along(pixel_point from, pixel_point to) {
    // In blocks, not pixels: the corners are multiples of the block's side.
    const int x0 = from.x / pixels_per_cell;
    const int y0 = from.y / pixels_per_cell;
    const int x1 = to.x / pixels_per_cell;
    const int y1 = to.y / pixels_per_cell;
    const long dx = std::labs(static_cast<long>(x1) - x0);
    // Kept negative so that one error term, dx + dy, serves both axes.
    const long dy = -std::labs(static_cast<long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    std::vector<pixel_point> blocks;
    blocks.reserve(static_cast<std::size_t>(std::max(dx, -dy) + 1));
    long error = dx + dy;
    for (int x = x0, y = y0;;) {
        blocks.push_back({x * pixels_per_cell, y * pixels_per_cell});
        if (x == x1 && y == y1) break;
        // Both tests use this value from before either update, so one pass can step on both axes.
        // From block (0, 0) to (2, 1) the path is (0, 0), (1, 1), (2, 1).
        const long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    return blocks;
}

void paint_block(pixel_array& pixels, pixel_point corner, std::uint8_t index) {
    // The limits are clipped before the loop because pixel access itself checks no bounds.
    for (int y = std::max(corner.y, 0); y < std::min(corner.y + pixels_per_cell, pixels.height());
         ++y)
        for (int x = std::max(corner.x, 0);
             x < std::min(corner.x + pixels_per_cell, pixels.width()); ++x)
            pixels(x, y) = index;
}

}  // namespace velmora
