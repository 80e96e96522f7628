/*
 * Checks how grids of values and of angle codes become pictures of palette indices, three by three
 * pixels a cell. Each test fills a small grid, pairs it with a header from header_of, renders it
 * and compares the pixels. The header's size and z range steer the result, so a grid may be larger
 * than its header but not smaller.
 */
#include "viewers/grid_rendering.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

grid_header header_of(int ncols, int nrows, double zmin, double zmax) {
    grid_header header;
    header.ncols = ncols;
    header.nrows = nrows;
    header.zmin = zmin;
    header.zmax = zmax;
    return header;
}

// Every pixel of cell (r, c)'s block, with the northern row at the top.
void expect_block(const pixel_array& pixels, int nrows, int r, int c, int index) {
    // With two rows, row 0 covers y 3 to 5 and row 1 covers y 0 to 2, since grid rows count from
    // the south and pixel rows from the top.
    for (int y = 3 * (nrows - 1 - r); y < 3 * (nrows - r); ++y)
        for (int x = 3 * c; x < 3 * c + 3; ++x)
            EXPECT_EQ(pixels(x, y), index)
                << "cell " << r << "," << c << " pixel " << x << "," << y;
}

TEST(RenderValues, DrawsThreeByThreeBlocksNorthUp) {
    // Read with the spare row and column the readers allocate.
    value_grid values(3, 4);
    values(0, 0) = -1;  // south-west
    values(0, 1) = 1;
    values(1, 0) = 0;
    values(1, 1) = 2;  // above zmax
    const std::optional<grid_picture> picture = render_values(header_of(2, 2, -1, 1), values);
    ASSERT_TRUE(picture.has_value());

    const bitmap_description& d = picture->description;
    EXPECT_EQ(d.header_size, 40u);
    EXPECT_EQ(d.width, 6);
    EXPECT_EQ(d.height, 6);
    EXPECT_EQ(d.planes, 1);
    EXPECT_EQ(d.bits_per_pixel, 8);
    EXPECT_EQ(d.compression, 0u);
    EXPECT_EQ(d.image_size, 0u);
    EXPECT_EQ(d.colours_used, 0u);
    EXPECT_EQ(d.colours, viewer_palette());
    EXPECT_EQ(picture->pixels.width(), 6);
    EXPECT_EQ(picture->pixels.height(), 6);

    expect_block(picture->pixels, 2, 0, 0, 255);
    expect_block(picture->pixels, 2, 0, 1, 253);
    // 0 lies halfway between -1 and 1: half of 253 is 126.5, and the expected index drops the
    // fraction.
    expect_block(picture->pixels, 2, 1, 0, 126);
    expect_block(picture->pixels, 2, 1, 1, 255);
}

TEST(RenderValues, ConstantGridIsAllWhite) {
    value_grid values(2, 3, 7.0f);
    // zmin equals zmax, so there is no range to scale by, and each cell is expected at 255.
    const std::optional<grid_picture> picture = render_values(header_of(3, 2, 7, 7), values);
    ASSERT_TRUE(picture.has_value());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(picture->pixels(x, y), 255);
}

TEST(RenderValues, RefusesAGridSmallerThanItsHeader) {
    // The first grid lacks a row, the second a column; either lack must give no picture.
    EXPECT_FALSE(render_values(header_of(3, 3, 0, 1), value_grid(2, 3)).has_value());
    EXPECT_FALSE(render_values(header_of(3, 3, 0, 1), value_grid(3, 2)).has_value());
}

TEST(RenderCodes, MapsAngleCodes) {
    code_grid codes(1, 3);
    codes(0, 0) = -1;
    codes(0, 1) = 0;
    codes(0, 2) = 360;
    const std::optional<grid_picture> picture = render_codes(header_of(3, 1, 0, 360), codes);
    ASSERT_TRUE(picture.has_value());
    expect_block(picture->pixels, 1, 0, 0, 255);
    expect_block(picture->pixels, 1, 0, 1, 0);
    expect_block(picture->pixels, 1, 0, 2, 253);
}

}  // namespace
}  // namespace velmora
