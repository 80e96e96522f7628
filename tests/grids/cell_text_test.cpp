/*
 * Checks the texts written for grid cells: floats with one decimal, floats with a chosen number of
 * decimals, and whole codes. Each writer fills a buffer of max_cell_text characters, and what it
 * returns bounds the text taken from it. Short tables fix the rounding by example, while
 * format_pattern serves as the yardstick for large random sets and for the codes.
 */
#include "grids/cell_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "grids/number_text.h"

namespace velmora {
namespace {

std::string tenths(float v) {
    char buf[max_cell_text];
    return std::string(buf, write_tenths(buf, v));
}

TEST(WriteTenths, ExamplesOfThePattern) {
    struct row {
        float value;
        std::string text;
    };
    // The rows agree with rounding to seven significant digits first and to tenths afterwards.
    // 2.35f lies slightly below 2.35 yet gives 2.4, and 1234567.5 gives 1234568.0. A negative
    // value that rounds to zero loses its sign.
    for (auto c :
         {row{12, "12.0"}, row{-1, "-1.0"}, row{2.25f, "2.3"}, row{2.35f, "2.4"}, row{0.04f, "0.0"},
          row{-0.04f, "0.0"}, row{-0.05f, "-0.1"}, row{0, "0.0"}, row{-0.0f, "0.0"},
          row{9.96f, "10.0"}, row{-9999, "-9999.0"}, row{100000.25f, "100000.2"},
          row{100000.75f, "100000.8"}, row{1234567.5f, "1234568.0"},
          row{1.70141E+38f, "170141000000000000000000000000000000000.0"}}) {
        EXPECT_EQ(tenths(c.value), c.text) << c.value;
    }
}

// The fast path must give exactly what the general pattern gives.
TEST(WriteTenths, MatchesTheGeneralPatternOnManyValues) {
    std::mt19937 random(20240601);
    // A failed ASSERT leaves only this lambda, so the loops go on with the next value. The
    // hexfloat output names the exact float.
    auto check = [](float v) {
        ASSERT_EQ(tenths(v), format_pattern(v, "#0.0")) << std::hexfloat << v;
    };
    // Any bit pattern (NaN and infinities included).
    for (int i = 0; i < 300000; ++i)
        check(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    // Ordinary magnitudes, uniformly spread over each decade.
    std::uniform_real_distribution<double> unit(0, 1);
    for (int decade = -3; decade <= 8; ++decade) {
        for (int i = 0; i < 40000; ++i) {
            double v = (1 + 9 * unit(random)) * std::pow(10.0, decade);
            check(static_cast<float>(i % 2 ? v : -v));
        }
    }
    // Values near a rounding edge: whole hundredths and thousandths ending in 5,
    // binary halves and quarters, and their float neighbours.
    for (int i = 0; i < 200000; ++i) {
        // For a base of 234 the values are 2.345, 0.2345, 58.5, 11.75, 2340.5 and 9360.25. The
        // cast to float can land on either side of the edge, hence both neighbours are tried.
        double base = std::floor(unit(random) * 2e5);
        for (double v : {base / 100 + 0.005, base / 1000 + 0.0005, base / 4, base / 20 + 0.05,
                         base * 10 + 0.5, base * 40 + 0.25}) {
            float f = static_cast<float>(v);
            check(f);
            check(std::nextafter(f, 0.0f));
            check(std::nextafter(f, std::numeric_limits<float>::infinity()));
        }
    }
    for (float v : {0.049f, 0.0499999f, 0.04999999f, 0.05f, 0.0500001f, 0.09999999f, 0.1f,
                    999999.94f, 1e6f, 9999999.0f, 16777217.0f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min()})
        check(v);
}

TEST(WriteDecimals, FourDecimalsOfTheFloatsValue) {
    struct row {
        float value;
        std::string text;
    };
    // Here the float's own value is rounded, without the seven digits: 0.00005f is slightly less
    // than its decimal form and gives 0.0000, while 0.00025f is slightly more and gives 0.0003.
    for (auto c :
         {row{90, "90.0000"}, row{-1, "-1.0000"}, row{0.5f, "0.5000"}, row{33.00004f, "33.0000"},
          row{33.00006f, "33.0001"}, row{0.00005f, "0.0000"}, row{0.00025f, "0.0003"},
          row{1e38f, "99999996802856900000000000000000000000.0000"}}) {
        char buf[max_cell_text];
        EXPECT_EQ(std::string(buf, write_decimals(buf, c.value, 4)), c.text) << c.value;
    }
    // One decimal is the program's own pattern; what is not finite stays as it writes it.
    for (const float v : {2.35f, -0.05f, std::numeric_limits<float>::infinity()}) {
        char buf[max_cell_text];
        EXPECT_EQ(std::string(buf, write_decimals(buf, v, 1)), tenths(v)) << v;
        if (!std::isfinite(v)) {
            EXPECT_EQ(std::string(buf, write_decimals(buf, v, 4)), tenths(v));
        }
    }
}

TEST(WriteCode, WholeNumbers) {
    char buf[max_cell_text];
    // The smallest code has no positive counterpart in 32 bits, so a writer cannot simply negate
    // it. Doubles hold all these codes exactly, which makes the pattern's text a fair comparison.
    for (std::int32_t c : {0, 1, -1, 31999, -32699, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()})
        EXPECT_EQ(std::string(buf, write_code(buf, c)),
                  format_pattern(static_cast<double>(c), "#0"));
}

}  // namespace
}  // namespace velmora
