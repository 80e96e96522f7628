/*
 * Checks the conversion between pixel arrays, which hold one byte per pixel with the top row
 * first, and packed bitmap rows, which run bottom up and are padded to four bytes. pack_pixels
 * goes one way and unpack_pixels the other, and both must agree with the sizes from packed_stride
 * and unpacked_width. unpack_pixels fills an array the caller passes in and returns a status that
 * is empty on success, so the tests look at the status before they read the array.
 */
#include "viewers/pixel_packing.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora {
namespace {

// Builds an array from literal rows, top row first. The width comes from the first row, so there
// must be at least one row and none may be longer than the first.
pixel_array rows_of(std::initializer_list<std::initializer_list<int>> rows) {
    pixel_array pixels;
    const int width = static_cast<int>(rows.begin()->size());
    EXPECT_TRUE(pixels.try_allocate(width, static_cast<int>(rows.size())));
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (int v : row) pixels(x++, y) = static_cast<std::uint8_t>(v);
        ++y;
    }
    return pixels;
}

TEST(PackedStride, RoundsRowsToWholeWords) {
    struct row {
        int bits, width, stride, unpacked;
    };
    // The stride is bits times width, rounded up to 32 bits and given in bytes: 4 bits by 9 is 36
    // bits, so two words or 8 bytes, which hold 16 elements. A depth of 24 has a stride but
    // unpacks to 0 elements.
    for (auto [bits, width, stride, unpacked] :
         {row{8, 6, 8, 6}, row{8, 4, 4, 4}, row{8, 5, 8, 5}, row{8, 0, 0, 0}, row{4, 3, 4, 8},
          row{4, 9, 8, 16}, row{1, 10, 4, 32}, row{1, 33, 8, 64}, row{24, 2, 8, 0}}) {
        EXPECT_EQ(packed_stride(bits, width), stride) << bits << " " << width;
        EXPECT_EQ(unpacked_width(bits, width), unpacked) << bits << " " << width;
    }
}

TEST(PackPixels, EightBitRowsRunBottomUpAndArePadded) {
    const pixel_array pixels = rows_of({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    const std::vector<std::uint8_t> packed = pack_pixels(pixels, 6, 2, 8);
    EXPECT_EQ(packed, (std::vector<std::uint8_t>{7, 8, 9, 10, 11, 12, 0, 0,  //
                                                 1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST(PackPixels, FourAndOneBitFormsPutTheFirstPixelHigh) {
    const pixel_array nibbles = rows_of({{1, 2, 15}});
    // 1 and 2 share the byte 0x12, 15 fills the high half of 0xF0, and two zero bytes complete the
    // word.
    EXPECT_EQ(pack_pixels(nibbles, 3, 1, 4), (std::vector<std::uint8_t>{0x12, 0xF0, 0, 0}));

    // Only an element equal to 1 sets its bit.
    const pixel_array bits = rows_of({{1, 0, 1, 1, 0, 0, 0, 2, 1, 1}});
    // The first eight elements give 10110000, or 0xB0, as the 2 leaves its bit clear; the last two
    // give 11000000, or 0xC0.
    EXPECT_EQ(pack_pixels(bits, 10, 1, 1), (std::vector<std::uint8_t>{0xB0, 0xC0, 0, 0}));
}

TEST(PackPixels, OtherDepthsGiveZeroRows) {
    const pixel_array pixels = rows_of({{9, 9}, {9, 9}});
    // Two pixels of 24 bits take 48 bits, hence 8 bytes a row and 16 for both rows.
    EXPECT_EQ(pack_pixels(pixels, 2, 2, 24), std::vector<std::uint8_t>(16, 0));
}

TEST(UnpackPixels, RoundTripsEveryTransferDepth) {
    struct row {
        int bits;
        int max_value;
    };
    for (auto [bits, max_value] : {row{8, 255}, row{4, 15}, row{1, 1}}) {
        for (int width : {1, 4, 6, 7, 10, 33}) {
            pixel_array pixels;
            ASSERT_TRUE(pixels.try_allocate(width, 3));
            // The modulus keeps each value within the depth, since a larger one could not come
            // back from 4 bits or 1.
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    pixels(x, y) = static_cast<std::uint8_t>((x * 7 + y * 13) % (max_value + 1));

            const std::vector<std::uint8_t> packed = pack_pixels(pixels, width, 3, bits);
            pixel_array back;
            ASSERT_EQ(unpack_pixels(packed, width, 3, bits, back), std::nullopt);
            ASSERT_EQ(back.width(), unpacked_width(bits, width));
            ASSERT_EQ(back.height(), 3);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < back.width(); ++x) {
                    // The array comes back as wide as the padded row: 33 pixels at 1 bit return 64
                    // elements, of which 33 to 63 are padding.
                    const int expected = x < width ? pixels(x, y) : 0;  // padding reads 0
                    EXPECT_EQ(back(x, y), expected) << bits << " bits, " << x << "," << y;
                }
            }
        }
    }
}

TEST(UnpackPixels, OneBitReadOfWidthTenGivesThirtyTwoElements) {
    // The high bit is the first element, so 0x80 sets element 0, 0x40 in the second byte element
    // 9, and 0x01 in the fourth byte element 31. That last one lies beyond the width of 10 and is
    // still returned.
    const std::vector<std::uint8_t> packed{0x80, 0x40, 0, 0x01};
    pixel_array back;
    ASSERT_EQ(unpack_pixels(packed, 10, 1, 1, back), std::nullopt);
    EXPECT_EQ(back.width(), 32);
    EXPECT_EQ(back(0, 0), 1);
    EXPECT_EQ(back(9, 0), 1);
    EXPECT_EQ(back(31, 0), 1);
    EXPECT_EQ(back(1, 0), 0);
}

TEST(UnpackPixels, RefusesOtherDepthsAndShortBuffers) {
    pixel_array back;
    // 64 bytes are enough even for 32 bits (4 pixels by 2 rows need 32), so the refusals below
    // come from the depth and not from a short buffer.
    const std::vector<std::uint8_t> packed(64, 0);
    for (int bits : {0, 2, 16, 24, 32}) {
        const dib_status status = unpack_pixels(packed, 4, 2, bits, back);
        ASSERT_TRUE(status.has_value()) << bits;
        EXPECT_EQ(status->number, 0x800403E9u);
        EXPECT_STREQ(status->source, "DIBHelper.GetDIBPixelsWithPalette");
        EXPECT_STREQ(status->description, "The number of bits per pixel must be 1, 4, or 8");
    }
    // Width 4 at 8 bits needs 4 bytes a row, 8 for two rows; the buffer is one byte short.
    EXPECT_EQ(unpack_pixels(std::vector<std::uint8_t>(7, 0), 4, 2, 8, back), row_reading_error);
}

TEST(DibErrors, CarryTheirNumbersSourcesAndDescriptions) {
    struct row {
        dib_error error;
        unsigned number;
        const char* description;
    };
    for (auto [error, number, description] : {
             row{bad_depth_error, 0x800403E9, "The number of bits per pixel must be 1, 4, or 8"},
             row{no_bitmap_error, 0x800403EB, "Error creating compatible bitmap"},
             row{image_copy_error, 0x800403ED,
                 "Error copying image from PictureBox into compatible bitmap"},
             row{row_reading_error, 0x800403EF, "Error using GetDIBits"},
             row{drawing_error, 0x800403F0, "Error using StretchDIBits"},
         }) {
        EXPECT_EQ(error.number, number);
        EXPECT_STREQ(error.description, description);
        EXPECT_STREQ(error.source, number == 0x800403F0 ? "DIBHelper.SetDIBPixels24Bit"
                                                        : "DIBHelper.GetDIBPixelsWithPalette");
    }
    EXPECT_EQ(describe(drawing_error),
              "Error &H800403F0 (DIBHelper.SetDIBPixels24Bit): Error using StretchDIBits");
}

}  // namespace
}  // namespace velmora
