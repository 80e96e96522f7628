#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "viewers/eraser_painting.h"
#include "viewers/pointer_readout.h"
#include "viewers/viewer_zoom.h"

namespace velmora {
namespace {

// Block corners from block columns and rows (3 pixels a block).
std::vector<pixel_point> blocks(std::initializer_list<std::pair<int, int>> cells) {
    std::vector<pixel_point> corners;
    for (auto [c, r] : cells) corners.push_back({3 * c, 3 * r});
    return corners;
}

TEST(BlocksAlong, EveryBlockBetweenTwoPointerEventsInOrder) {
    struct row {
        pixel_point from, to;
        std::vector<pixel_point> expected;
    };
    const row rows[] = {
        {{6, 3}, {6, 3}, blocks({{2, 1}})},  // one event, one block
        {{0, 0}, {12, 0}, blocks({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}})},  // across
        {{3, 12}, {3, 3}, blocks({{1, 4}, {1, 3}, {1, 2}, {1, 1}})},          // up
        {{0, 0}, {9, 9}, blocks({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},  // diagonal, no corners cut
        {{0, 0}, {12, 6}, blocks({{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}})},  // shallow
        {{6, 3}, {0, 0}, blocks({{2, 1}, {1, 0}, {0, 0}})},                   // backwards
        {{-3, 0}, {3, 0}, blocks({{-1, 0}, {0, 0}, {1, 0}})},  // off the picture's edge
    };
    for (const row& r : rows) {
        EXPECT_EQ(blocks_along(r.from, r.to), r.expected)
            << r.from.x << "," << r.from.y << " to " << r.to.x << "," << r.to.y;
    }
}

TEST(BlocksAlong, ALongStrokeLeavesNoGap) {
    // Each block touches the one before (sides or corners), from end to end.
    const std::vector<pixel_point> path = blocks_along({0, 0}, {3 * 57, 3 * 23});
    ASSERT_EQ(path.size(), 58u);
    EXPECT_EQ(path.front(), (pixel_point{0, 0}));
    EXPECT_EQ(path.back(), (pixel_point{171, 69}));
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_EQ(path[i].x - path[i - 1].x, 3) << i;
        EXPECT_LE(std::abs(path[i].y - path[i - 1].y), 3) << i;
    }
}

TEST(ValueReadout, TheCellUnderThePointerOrNothingOffTheGrid) {
    // 2 columns, 2 rows; row 1 is the northern row, the picture's top.
    grid_header header;
    header.ncols = 2;
    header.nrows = 2;
    header.nodata = -9999;
    value_grid values(2, 2);
    values(0, 0) = 1.5f;
    values(0, 1) = -9999;
    values(1, 0) = 2350.25f;
    values(1, 1) = std::numeric_limits<float>::quiet_NaN();
    struct row {
        double x, y;
        const char* text;
    };
    for (const row& r : {
             row{0, 0, "Value: 2350.25"},  // north-west
             row{2.99, 2.99, "Value: 2350.25"},
             row{3, 2.99, "Value: empty"},     // north-east: not a number
             row{2.99, 3, "Value: 1.5"},       // south-west
             row{5.99, 5.99, "Value: empty"},  // south-east: the grid's NODATA
             row{6, 0, ""},
             row{0, 6, ""},
             row{-0.01, 0, ""},
             row{0, -0.01, ""},
         }) {
        EXPECT_EQ(value_readout(header, values, r.x, r.y), r.text) << r.x << "," << r.y;
    }
}

TEST(ValueReadout, AGridSmallerThanItsHeaderReadsNothingBeyondIt) {
    grid_header header;
    header.ncols = 3;
    header.nrows = 3;
    header.nodata = -9999;
    const value_grid values(2, 2);
    EXPECT_EQ(value_readout(header, values, 7, 7), "");  // column 2 is not held
    EXPECT_EQ(value_readout(header, values, 4, 1), "");  // north row 0 is row 2, not held
    EXPECT_EQ(value_readout(header, values, 4, 4), "Value: 0");
}

TEST(ValueReadout, AGridLargerThanItsHeaderReadsOnlyWhatTheHeaderCovers) {
    grid_header header;
    header.ncols = 2;
    header.nrows = 2;
    header.nodata = -9999;
    value_grid values(3, 3);
    values(1, 2) = 7;
    values(2, 0) = 8;
    EXPECT_EQ(value_readout(header, values, 6, 0), "");      // column 2 lies east of the header
    EXPECT_EQ(value_readout(header, values, 0, 6), "");      // row 2 lies south of it
    EXPECT_EQ(value_readout(header, values, 0, -0.01), "");  // north of row 1, not row 2
    EXPECT_EQ(value_readout(header, values, 5.9, 0), "Value: 0");
}

TEST(ViewerZoom, FitsThePictureWholeInTheFrame) {
    struct row {
        int pw, ph, fw, fh;
        double zoom;
    };
    for (const row& r : {
             row{6, 6, 200, 150, 25},            // a small grid grows
             row{1200, 900, 400, 300, 1.0 / 3},  // a large one shrinks
             row{100, 10, 400, 300, 4},          // the narrower side decides
             row{3, 3, 600, 600, 200},
             row{3, 3, 900, 900, largest_zoom},
             row{30000, 30000, 300, 300, smallest_zoom},
             row{0, 6, 400, 300, 1},  // nothing to fit yet
             row{6, 6, 0, 300, 1},
         }) {
        EXPECT_DOUBLE_EQ(fitted_zoom(r.pw, r.ph, r.fw, r.fh), r.zoom)
            << r.pw << "x" << r.ph << " in " << r.fw << "x" << r.fh;
    }
}

TEST(ViewerZoom, EachNotchAQuarterWithinTheLimits) {
    EXPECT_DOUBLE_EQ(stepped_zoom(1, 1), 1.25);
    EXPECT_DOUBLE_EQ(stepped_zoom(1, -2), 0.64);
    EXPECT_DOUBLE_EQ(stepped_zoom(largest_zoom, 1), largest_zoom);
    EXPECT_DOUBLE_EQ(stepped_zoom(smallest_zoom, -1), smallest_zoom);
}

}  // namespace
}  // namespace velmora
