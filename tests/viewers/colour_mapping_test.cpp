/*
 * Checks how grid cells become indices into a 256-colour palette. Entries 0 to 254 run from blue
 * to red and 255 is white, which both mappings use for cells without a colour of their own.
 * Direction codes go through code_index directly; values need a scale_of result built from the
 * header's limits first. Both mappings reach 253 at their upper end.
 */
#include "viewers/colour_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewers/picture_palette.h"

namespace velmora {
namespace {

TEST(ViewerPalette, RampsFromBlueToRedWithWhiteLast) {
    constexpr colour_table palette = viewer_palette();
    EXPECT_EQ(palette[0], (rgb_quad{255, 0, 0, 0}));  // blue, green, red, reserved
    EXPECT_EQ(palette[1], (rgb_quad{254, 0, 1, 0}));
    EXPECT_EQ(palette[126], (rgb_quad{129, 0, 126, 0}));
    EXPECT_EQ(palette[253], (rgb_quad{2, 0, 253, 0}));
    EXPECT_EQ(palette[254], (rgb_quad{1, 0, 254, 0}));
    EXPECT_EQ(palette[255], (rgb_quad{255, 255, 255, 0}));
    // Red and blue add up to 255 along the whole ramp; the loop stops before 255 because white
    // breaks that rule.
    for (int i = 0; i < 255; ++i) {
        EXPECT_EQ(palette[i].red, i);
        EXPECT_EQ(palette[i].green, 0);
        EXPECT_EQ(palette[i].blue, 255 - i);
    }
}

// The expected indices follow code * 253 / 360, rounded: 359 gives 252.3 and so 252. Code 0 is a
// real direction and keeps index 0, unlike the lowest class of a value grid.
TEST(CodeIndex, MapsDegreesOntoTheRampAndNoSourceToWhite) {
    struct row {
        int code;
        int index;
    };
    for (auto [code, index] : {row{-1, 255}, row{-9999, 255}, row{0, 0}, row{1, 1}, row{2, 1},
                               row{180, 126},  // 126.5: the tie goes to the even index
                               row{359, 252}, row{360, 253}}) {
        EXPECT_EQ(code_index(code), index) << code;
    }
}

grid_header range(double zmin, double zmax) {
    grid_header header;
    header.zmin = zmin;
    header.zmax = zmax;
    return header;
}

// The expected index is (value - zmin) / (zmax - zmin) * 253 rounded, with a result of 0 turned
// into 255. For 600 between 100 and 1100 that is 0.5 * 253 = 126.5, hence 126.
TEST(ValueIndex, ScalesBetweenTheLimitsWithTheLowestClassWhite) {
    struct row {
        double zmin, zmax;
        float value;
        int index;
    };
    // The closest floats outside the limits show that the range check has no tolerance: one step
    // beyond zmax is white, not 253.
    const float above_one = std::nextafter(1.0f, 2.0f);
    const float below_minus_one = std::nextafter(-1.0f, -2.0f);
    for (auto [zmin, zmax, value, index] : {
             row{-1, 1, -1.0f, 255},  // zmin itself
             row{-1, 1, 1.0f, 253},   // zmax
             row{-1, 1, 0.0f, 126},   // 126.5 goes to the even index
             row{-1, 1, above_one, 255},
             row{-1, 1, below_minus_one, 255},
             row{0, 253, 0.5f, 255},  // rounds to 0: the lowest class
             row{0, 253, 0.6f, 1},
             row{0, 253, 1.5f, 2},
             row{0, 253, 2.5f, 2},
             row{100, 1100, 600.0f, 126},
             // 0.1 is not a float: the limit is compared once rounded to one
             row{0, 0.1, 0.1f, 253},
         }) {
        EXPECT_EQ(value_index(value, scale_of(range(zmin, zmax))), index)
            << zmin << " " << zmax << " " << value;
    }
}

// Equal limits leave a zero range, which cannot be divided by, so values on and below the limit
// both come out white. NaN compares false with either limit, so it needs its own case.
TEST(ValueIndex, ConstantGridAndNanAreWhite) {
    const value_scale flat = scale_of(range(5, 5));
    EXPECT_EQ(flat.range, 0.0f);
    EXPECT_EQ(value_index(5.0f, flat), 255);
    EXPECT_EQ(value_index(4.0f, flat), 255);
    EXPECT_EQ(value_index(std::numeric_limits<float>::quiet_NaN(), scale_of(range(0, 10))), 255);
}

}  // namespace
}  // namespace velmora
