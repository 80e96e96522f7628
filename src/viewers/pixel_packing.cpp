/*
 * Converts between one-byte-per-pixel arrays and packed bitmap rows of 1, 4 or 8 bits a pixel.
 * Both directions use the same stride and flip the row order, since packed rows run bottom-up
 * while array rows run top-down. Row helpers do the bit work and rely on their callers for buffers
 * of the right size.
 */
#include "viewers/pixel_packing.h"

#include <new>
#include <stdexcept>

namespace velmora {

[[nodiscard]] bool is_transfer_depth(int bits_per_pixel) {
    return bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8;
}

// Bytes per row, rounded up to a multiple of four: 10 pixels of 4 bits are 40 bits, which take 8
// bytes. The 64-bit arithmetic keeps wide rows from overflowing.
std::int64_t packed_stride(int bits_per_pixel, int width) {
    return (static_cast<std::int64_t>(bits_per_pixel) * width + 31) / 32 * 4;
}

// At 1 and 4 bits the padding is unpacked as pixels too, so 10 pixels become 32 or 16; at 8 bits
// the padding is dropped.
int unpacked_width(int bits_per_pixel, int width) {
    switch (bits_per_pixel) {
        case 1:
            return static_cast<int>(packed_stride(1, width) * 8);
        case 4:
            return static_cast<int>(packed_stride(4, width) * 2);
        case 8:
            return width;
        default:
            return 0;
    }
}

namespace {

void pack_row(const pixel_array& pixels, int y, int width, int bits_per_pixel, std::uint8_t* out,
              std::int64_t stride) {
    switch (bits_per_pixel) {
        case 8:
            for (int x = 0; x < width; ++x) out[x] = pixels.at_or_zero(x, y);
            break;
        case 4:
            for (std::int64_t j = 0; j < stride; ++j) {
                const int x = static_cast<int>(2 * j);
                // The left pixel goes into the high half of the byte; pixels past the array's edge
                // read as 0.
                out[j] = static_cast<std::uint8_t>(pixels.at_or_zero(x, y) * 16 +
                                                   pixels.at_or_zero(x + 1, y));
            }
            break;
        case 1:
            for (std::int64_t j = 0; j < stride; ++j) {
                std::uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = static_cast<int>(8 * j) + bit;
                    // Only the value 1 sets a bit, the leftmost pixel in the highest one; any
                    // other index packs as 0.
                    if (pixels.at_or_zero(x, y) == 1)
                        byte |= static_cast<std::uint8_t>(0x80 >> bit);
                }
                out[j] = byte;
            }
            break;
        default:
            break;  // rows stay zero
    }
}

// Writes whole strides at 1 and 4 bits, so out needs room for unpacked_width pixels, not just
// width.
void unpack_row(const std::uint8_t* in, std::int64_t stride, int width, int bits_per_pixel,
                std::uint8_t* out) {
    switch (bits_per_pixel) {
        case 8:
            for (int x = 0; x < width; ++x) out[x] = in[x];
            break;
        case 4:
            for (std::int64_t j = 0; j < stride; ++j) {
                out[2 * j] = static_cast<std::uint8_t>(in[j] >> 4);
                out[2 * j + 1] = static_cast<std::uint8_t>(in[j] & 0x0F);
            }
            break;
        case 1:
            for (std::int64_t j = 0; j < stride; ++j)
                for (int bit = 0; bit < 8; ++bit)
                    out[8 * j + bit] = static_cast<std::uint8_t>((in[j] >> (7 - bit)) & 1);
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<std::uint8_t> pack_pixels(const pixel_array& pixels, int width, int height,
                                      int bits_per_pixel) {
    // An empty result stands for negative sizes and for lack of memory, but also for a picture
    // without pixels.
    if (width < 0 || height < 0) return {};
    const std::int64_t stride = packed_stride(bits_per_pixel, width);
    std::vector<std::uint8_t> packed;
    try {
        // The zero fill matters: 8-bit rows never write their padding, and an unsupported depth
        // writes nothing.
        packed.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const std::length_error&) {
        return {};
    }
    // Packed row k (k = 0 at the bottom) comes from array row height - 1 - k.
    for (int k = 0; k < height; ++k)
        pack_row(pixels, height - 1 - k, width, bits_per_pixel,
                 packed.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(stride),
                 stride);
    return packed;
}

dib_status unpack_pixels(std::span<const std::uint8_t> packed, int width, int height,
                         int bits_per_pixel, pixel_array& pixels) {
    // Checked first, since unpacked_width answers 0 for other depths.
    if (!is_transfer_depth(bits_per_pixel)) return bad_depth_error;
    const std::int64_t stride = packed_stride(bits_per_pixel, width);
    // A buffer too short for all rows is refused before pixels is touched; after a failed
    // allocation below, pixels is empty instead.
    if (width < 0 || height < 0 ||
        static_cast<std::int64_t>(packed.size()) < stride * static_cast<std::int64_t>(height))
        return row_reading_error;
    if (!pixels.try_allocate(unpacked_width(bits_per_pixel, width), height)) return no_bitmap_error;
    for (int k = 0; k < height; ++k)
        unpack_row(packed.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(stride),
                   stride, width, bits_per_pixel, pixels.row(height - 1 - k));
    return std::nullopt;
}

}  // namespace velmora
