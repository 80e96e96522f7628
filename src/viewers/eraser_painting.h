#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "viewers/pixel_array.h"

namespace velmora {

// Mouse buttons as the eraser reads them: a bit set, 1 the left button,
// 2 the right one.
inline constexpr int left_button = 1;
inline constexpr int right_button = 2;

// The palette index the eraser paints with: white (erase) with the left
// button alone, blue (undo an erasure) with the right button alone, nothing
// with no button or several.
std::optional<std::uint8_t> paint_index_for(int buttons);

struct pixel_point {
    int x = 0;
    int y = 0;
    bool operator==(const pixel_point&) const = default;
};

// Top-left pixel of the 3 x 3 block under picture pixel (x, y):
// x - (round(x) mod 3), rounded, the remainder taking the sign of round(x).
pixel_point block_corner(double x, double y);

// The top-left pixels of the 3 x 3 blocks a pointer passes over on its way
// from picture pixel from to picture pixel to, both ends included, in the
// order it meets them. Pointer events come only every few pixels on a fast
// stroke: painting the blocks between two of them leaves no gaps. Each step
// goes to a neighbouring block (a line of blocks, Bresenham's rule), so a
// diagonal stroke paints no more than the blocks it crosses.
std::vector<pixel_point> blocks_along(pixel_point from, pixel_point to);

// Fills the 3 x 3 block whose top-left pixel is corner with index, clipped to
// the array.
void paint_block(pixel_array& pixels, pixel_point corner, std::uint8_t index);

}  // namespace velmora
