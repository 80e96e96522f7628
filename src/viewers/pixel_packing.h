#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "viewers/dib_error.h"
#include "viewers/pixel_array.h"

namespace velmora {

// Bytes in one packed bitmap row: bits x width rounded up to whole 32-bit words.
std::int64_t packed_stride(int bits_per_pixel, int width);

// Elements per row of an unpacked read-back: the packed row's whole content,
// so 32-element steps for 1 bit, 8-element steps for 4 bits, exactly width
// for 8 bits. 0 for any other depth.
int unpacked_width(int bits_per_pixel, int width);

// Packs a top-down pixel array into bottom-up bitmap rows of packed_stride
// bytes each: one index a byte at 8 bits, two nibbles a byte (first pixel
// high) at 4 bits, eight pixels a byte (first pixel in the top bit, set when
// the element is 1) at 1 bit. Any other depth gives rows of zeros. Elements
// the array lacks count as 0. Empty when the buffer cannot be allocated.
std::vector<std::uint8_t> pack_pixels(const pixel_array& pixels, int width, int height,
                                      int bits_per_pixel);

// Unpacks bottom-up packed rows into a top-down array of unpacked_width x
// height elements: indices at 8 bits, nibbles at 4 bits, 0 or 1 at 1 bit.
// Refuses a depth other than 1, 4 or 8, a buffer shorter than the rows need
// and an array that cannot be allocated.
dib_status unpack_pixels(std::span<const std::uint8_t> packed, int width, int height,
                         int bits_per_pixel, pixel_array& pixels);

[[nodiscard]] bool is_transfer_depth(int bits_per_pixel);

}  // namespace velmora
