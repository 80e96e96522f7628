#pragma once
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>

#include "viewers/picture_palette.h"

namespace velmora {

// The one PNG encoder of the program (libpng): 8 bits a sample, either
// palette indices into 256 colours or RGBA, no interlacing, libpng's default
// compression and filters.
struct png_layout {
    int width = 0;
    int height = 0;
    // The 256 colours of an indexed picture; nullptr for RGBA rows.
    const colour_table* palette = nullptr;
    // A pHYs chunk is written when either is positive.
    int dots_per_metre_x = 0;
    int dots_per_metre_y = 0;
};

// Row y (the top row first): width indices, or width x 4 bytes red, green,
// blue, alpha (not premultiplied).
using png_rows = std::function<const std::uint8_t*(int y)>;

// The encoded file in bytes; false (bytes empty) when libpng refused.
[[nodiscard]] bool encode_png(const png_layout& layout, const png_rows& rows, std::string& bytes);

// An image as PNG bytes, in RGBA with its resolution (as Qt's own writer
// puts it); empty when it cannot be encoded.
QByteArray png_bytes(const QImage& image);

// Whether libpng writes a picture of this many pixels, checked before a
// picture is drawn so that a refused one is never built in memory.
[[nodiscard]] bool png_size_allowed(long long width, long long height);
// The refusal of a picture of this size.
std::string png_size_refusal(long long width, long long height);

}  // namespace velmora
