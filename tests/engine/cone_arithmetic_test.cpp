/*
 * These tests pin down the small functions the cone computation is built from, away from any grid:
 * directions and sectors, the cone surface, block velocity, search windows and progress positions.
 * Many comparisons are exact on purpose, with inputs chosen so that the right answer is a
 * representable number. The rest is mostly about limits: zero distance, negative drops, NaN and
 * numbers too large for their type.
 */
#include "engine/cone_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/row_progress.h"

namespace velmora {
namespace {

TEST(ConeArithmetic, AzimuthsBecomeCounterClockwiseAnglesFromEast) {
    const struct {
        float azimuth;
        // The angle is 90 minus the azimuth, brought into the range above 0 up to and including
        // 360. East therefore becomes 360, not 0, and 90.5 gives −0.5 and then 359.5.
        double angle;
    } cases[] = {{0.0f, 90.0},   {90.0f, 360.0}, {180.0f, 270.0}, {270.0f, 180.0},
                 {360.0f, 90.0}, {45.0f, 45.0},  {89.5f, 0.5},    {90.5f, 359.5}};
    for (const auto& c : cases) EXPECT_EQ(azimuth_to_angle(c.azimuth), c.angle) << c.azimuth;
}

TEST(ConeArithmetic, SectorLimitIsTheCosineOfTheHalfOpening) {
    for (const double theta : {0.0, 90.0, 135.0, 360.0}) {
        direction_sector s;
        s.theta = theta;
        s.half_width = 30;
        set_direction(s);
        set_sector_limit(s);
        EXPECT_NEAR(s.ux, std::cos(theta * M_PI / 180), 1e-15);
        EXPECT_NEAR(s.uy, std::sin(theta * M_PI / 180), 1e-15);
        // The limit is cos(30°) for each direction tried, so it depends on the half width alone.
        EXPECT_NEAR(s.limit, std::sqrt(3.0) / 2, 1e-15) << theta;
    }
}

TEST(ConeArithmetic, SectorCosineNormalisesTheBearingInPlace) {
    direction_sector north;
    north.theta = 90;
    set_direction(north);
    double dx = 3;
    double dy = 4;
    // The bearing (3, 4) has length 5 and is overwritten with (0.6, 0.8). Its product with north,
    // (0, 1), is the cosine 0.8.
    EXPECT_NEAR(sector_cosine(dx, dy, north), 0.8, 1e-15);
    EXPECT_DOUBLE_EQ(dx, 0.6);
    EXPECT_DOUBLE_EQ(dy, 0.8);

    double zero_x = 0;
    double zero_y = 0;
    // A zero bearing can't be divided by its length. It counts as pointing straight along the
    // sector, and both components stay 0.
    EXPECT_EQ(sector_cosine(zero_x, zero_y, north), 1.0);
    EXPECT_EQ(zero_x, 0.0);
    EXPECT_EQ(zero_y, 0.0);
}

TEST(ConeArithmetic, TheSourceCellPassesEvenASectorOfZeroWidth) {
    direction_sector s;
    s.theta = azimuth_to_angle(33.0f);
    set_direction(s);
    cone_pair own;
    // The limit lies just above 1, as rounding can make it for a closed sector. Comparing a cosine
    // of 1 with it directly would reject the source's own cell.
    EXPECT_TRUE(within_sector(own, s, 1.0 + 1e-15));
    cone_pair east;
    east.delta_x = 5;
    // Azimuth 33 is the angle 57°, so east has a cosine of about 0.54, below 0.9.
    EXPECT_FALSE(within_sector(east, s, 0.9));
}

TEST(ConeArithmetic, ReachMarginIsZeroOnTheConeSurfaceAndNegativeInside) {
    cone_pair p;
    p.k = 2;
    p.zs = 10;
    p.zt = 7;  // 3 m below the apex: the cone passes 6 m away
    p.delta_x = 6;
    EXPECT_EQ(reach_margin(p), 0.0);
    EXPECT_EQ(drop_below_cone(p), 0.0);
    p.delta_x = 3.6;
    // Again a distance of 6, now on a diagonal: 3.6² + 4.8² = 36. Shortening one side to 4.7 makes
    // it about 5.92, which is inside.
    p.delta_y = -4.8;
    EXPECT_EQ(reach_margin(p), 0.0);
    p.delta_y = -4.7;
    EXPECT_LT(reach_margin(p), 0.0);
    EXPECT_GT(drop_below_cone(p), 0.0);
}

TEST(ConeArithmetic, VelocityOfATargetAboveTheApexIsZero) {
    // A negative drop gives zero instead of the NaN a square root would return.
    EXPECT_EQ(block_velocity(-0.04), 0.0f);
    EXPECT_EQ(block_velocity(0.0), 0.0f);
    EXPECT_FLOAT_EQ(block_velocity(16.0 / twice_gravity), 4.0f);
}

TEST(ConeArithmetic, CountsAbove32767KeepTheirValue) {
    // This is more than a signed 16-bit number can hold, so the count must not be narrowed to one
    // on the way.
    EXPECT_EQ(count_code(40000.0f), 40000);
    EXPECT_EQ(count_code(1.0f), 1);
}

TEST(ConeArithmetic, WindowHalfWidthsStayWithinTheGrid) {
    // 10/3 = 3.33 is rounded up, so a partly covered cell still belongs to the window.
    EXPECT_EQ(window_half_width(10.0, 3.0, 100), 4);
    EXPECT_EQ(window_half_width(-0.5, 1.0, 100), 0);   // one row or column
    EXPECT_EQ(window_half_width(-3.0, 1.0, 100), -1);  // empty
    // Converting 1e300 to an integer directly would be undefined, so it has to be limited to the
    // grid first. NaN gives an empty window.
    EXPECT_EQ(window_half_width(1e300, 1.0, 100), 100);
    EXPECT_EQ(window_half_width(std::numeric_limits<double>::quiet_NaN(), 1.0, 100), -1);
}

TEST(ConeArithmetic, PiIsFourTimesTheArctangentOfOne) {
    EXPECT_EQ(radians_per_degree() * 180.0, 4.0 * std::atan(1.0));
    EXPECT_NEAR(cone_cotangent(30.0), std::sqrt(3.0), 1e-15);
}

TEST(VectorLength, MeasuresOrSaysTheSumOverflowed) {
    double length = -1;
    EXPECT_TRUE(try_vector_length(2, 3, 6, length));
    EXPECT_EQ(length, 7.0);
    // The square of 1e200 is beyond the largest double, so the sum becomes infinite and the call
    // reports failure. NaN is reported in the same way.
    EXPECT_FALSE(try_vector_length(1e200, 1e200, 0, length));
    EXPECT_FALSE(try_vector_length(std::numeric_limits<double>::quiet_NaN(), 0, 0, length));
}

TEST(RowProgress, RoundsToEvenOrTruncatesAndIsFullForOneRow) {
    EXPECT_EQ(row_progress_text("Nb line: ", 3, 10), "Nb line: 3 / 10");
    // 513 rows: row 1 is 62.5 and row 3 is 187.5 thirty-two-thousandths.
    EXPECT_EQ(rounded_row_position(1, 513), 62);
    EXPECT_EQ(rounded_row_position(3, 513), 188);
    EXPECT_EQ(truncated_row_position(3, 513), 187);
    EXPECT_EQ(rounded_row_position(512, 513), 32000);
    // 100000 · 32000 is 3.2 billion, more than a signed 32-bit integer holds, so the product needs
    // a wider type.
    EXPECT_EQ(truncated_row_position(100000, 100001), 32000);  // no 32-bit overflow
    EXPECT_EQ(rounded_row_position(0, 1), 32000);
    EXPECT_EQ(truncated_row_position(0, 1), 32000);
}

}  // namespace
}  // namespace velmora
