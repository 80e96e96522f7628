#include <gtest/gtest.h>

#include "viewers/erased_codes.h"
#include "viewers/eraser_painting.h"
#include "viewers/pointer_readout.h"

namespace velmora {
namespace {

TEST(PaintIndex, LeftPaintsWhiteRightPaintsBlueOthersNothing) {
    EXPECT_EQ(paint_index_for(1), std::optional<std::uint8_t>(255));
    EXPECT_EQ(paint_index_for(2), std::optional<std::uint8_t>(0));
    for (int buttons : {0, 3, 4, 5, 6, 7}) EXPECT_FALSE(paint_index_for(buttons)) << buttons;
}

TEST(BlockCorner, FindsTheTopLeftPixelOfTheCellUnderThePointer) {
    struct row {
        double x, y;
        pixel_point corner;
    };
    for (auto [x, y, corner] : {
             row{0, 0, {0, 0}}, row{1, 2, {0, 0}}, row{4, 8, {3, 6}}, row{2.4, 5, {0, 3}},
             row{2.5, 2.5, {0, 0}},  // round(2.5) = 2, then 0.5 rounds to 0
             row{3.5, 3.5, {2, 2}},  // round(3.5) = 4, 4 mod 3 = 1, 2.5 rounds to 2
             row{-1, -4, {0, -3}},   // the remainder keeps the sign of the dividend
         }) {
        EXPECT_EQ(block_corner(x, y), corner) << x << "," << y;
    }
}

TEST(PaintBlock, FillsTheBlockAndClipsAtTheEdges) {
    pixel_array pixels;
    ASSERT_TRUE(pixels.try_allocate(6, 6, 7));
    paint_block(pixels, {3, 0}, 255);
    paint_block(pixels, {-3, 3}, 1);  // wholly outside: nothing
    paint_block(pixels, {5, 5}, 0);   // one pixel inside
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const int expected = (x >= 3 && y < 3) ? 255 : (x == 5 && y == 5) ? 0 : 7;
            EXPECT_EQ(pixels(x, y), expected) << x << "," << y;
        }
}

TEST(ErasePaintedCells, ErasesSourcesWhoseBlockCentreIsWhite) {
    grid_header header;
    header.ncols = 3;
    header.nrows = 2;
    code_grid codes(2, 3);
    // Row 1 is the northern row, drawn at the top of the picture.
    codes(1, 0) = 10;
    codes(1, 1) = 20;
    codes(1, 2) = -1;
    codes(0, 0) = 30;
    codes(0, 1) = 0;
    codes(0, 2) = 360;

    pixel_array read_back;
    ASSERT_TRUE(read_back.try_allocate(9, 6, 100));
    paint_block(read_back, {0, 0}, 255);  // cell (1, 0)
    paint_block(read_back, {6, 0}, 0);    // cell (1, 2): blue over a non-source
    read_back(4, 4) = 255;                // centre of cell (0, 1) only
    paint_block(read_back, {6, 3}, 255);  // cell (0, 2) ...
    read_back(7, 4) = 0;                  // ... but its centre is blue
    read_back(3, 0) = 255;                // a corner of cell (1, 1): not its centre

    EXPECT_EQ(erase_painted_cells(header, read_back, codes), 2);
    EXPECT_EQ(codes(1, 0), -1);
    EXPECT_EQ(codes(1, 1), 20);
    EXPECT_EQ(codes(1, 2), -1);
    EXPECT_EQ(codes(0, 0), 30);
    EXPECT_EQ(codes(0, 1), -1);
    EXPECT_EQ(codes(0, 2), 360);
}

TEST(PointerReadout, GivesTheMapCoordinatesUnderThePointer) {
    grid_header header;
    header.xmin = 100;
    header.dx = 10;
    header.ymax = 200;
    header.dy = 5;
    struct row {
        double x, y;
        const char* text;
    };
    for (auto [x, y, text] : {
             row{1.5, 1.5, "X: 100.0  Y: 200.0"},  // centre of the north-west cell
             row{4.5, 7.5, "X: 110.0  Y: 190.0"},
             row{0, 0, "X: 95.0  Y: 202.5"},  // the outer corner
             row{1, 2, "X: 98.3  Y: 199.2"},
         }) {
        EXPECT_EQ(pointer_readout(header, x, y), text) << x << "," << y;
    }
}

}  // namespace
}  // namespace velmora
