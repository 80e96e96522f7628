#pragma once
#include <cstdint>

#include "viewers/picture_palette.h"

namespace velmora {

// A device-independent bitmap header (the 40-byte BITMAPINFOHEADER) with its
// 256-entry colour table. A positive height means the packed rows run
// bottom-up.
struct bitmap_description {
    std::uint32_t header_size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bits_per_pixel = 8;
    std::uint32_t compression = 0;  // uncompressed
    std::uint32_t image_size = 0;
    std::int32_t x_pixels_per_metre = 0;
    std::int32_t y_pixels_per_metre = 0;
    std::uint32_t colours_used = 0;
    std::uint32_t colours_important = 0;
    colour_table colours{};

    bool operator==(const bitmap_description&) const = default;
};

// Every grid cell is a block of 3 x 3 pixels.
inline constexpr int pixels_per_cell = 3;

// The description of a grid's picture: 8 bits a pixel, 3 pixels a cell in
// both directions, the viewer palette.
bitmap_description describe_picture(std::int32_t ncols, std::int32_t nrows);

}  // namespace velmora
