/*
 * Checks how text becomes a single or double precision number, and which verdict a refused text
 * gets. A fixed table pins the accepted forms and each kind of refusal for singles. A larger run
 * then compares read_single with a reference built on std::from_chars alone, over chosen edge
 * cases and 200000 random texts. Both treat an output variable that a refused text has changed as
 * a failure. Doubles get a shorter check, with a plain yes or no as the verdict.
 */
#include "grids/number_parsing.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace velmora {
namespace {

TEST(ReadSingle, DecimalFormsAndRefusals) {
    struct row {
        const char* text;
        number_reading reading;
        float value;
    };
    // "1e-60" is too small for a single yet still a number, namely 0, while "3.5e38" lies above
    // the largest single, about 3.4028e38, and is refused. One leading plus is allowed, but not a
    // second sign after it.
    for (auto c : {row{"12", number_reading::number, 12},
                   row{"-3.5", number_reading::number, -3.5f},
                   row{"+7", number_reading::number, 7},
                   row{"+.5", number_reading::number, 0.5f},
                   row{".25", number_reading::number, 0.25f},
                   row{"5.", number_reading::number, 5},
                   row{"1.70141E+38", number_reading::number, 1.70141E+38f},
                   row{"2.5e-1", number_reading::number, 0.25f},
                   row{"1e-60", number_reading::number, 0},
                   row{"2.35", number_reading::number, 2.35f},
                   row{"", number_reading::not_numeric, 0},
                   row{"-", number_reading::not_numeric, 0},
                   row{"+-1", number_reading::not_numeric, 0},
                   row{"++1", number_reading::not_numeric, 0},
                   row{"1,5", number_reading::not_numeric, 0},
                   row{"0x10", number_reading::not_numeric, 0},
                   row{"1e", number_reading::not_numeric, 0},
                   row{"12abc", number_reading::not_numeric, 0},
                   row{"nan", number_reading::not_finite, 0},
                   row{"-inf", number_reading::not_finite, 0},
                   row{"infinity", number_reading::not_finite, 0},
                   row{"3.5e38", number_reading::beyond_single, 0},
                   row{"-1e400", number_reading::beyond_single, 0}}) {
        // A value that no row expects, so the check below shows that a refused text leaves the
        // output untouched.
        float v = -123;
        EXPECT_EQ(read_single(c.text, v), c.reading) << c.text;
        if (c.reading == number_reading::number) {
            EXPECT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, -123) << c.text;
        }
    }
}

// The reading by from_chars alone, as a plain reference.
number_reading reference_single(std::string_view text, float& value) {
    // from_chars accepts a minus but no plus, so the plus is dropped first. It goes only before a
    // digit or a point: otherwise "+-1" would become "-1" and be read as a number.
    if (text.size() > 1 && text[0] == '+' && ((text[1] >= '0' && text[1] <= '9') || text[1] == '.'))
        text.remove_prefix(1);
    const char* last = text.data() + text.size();
    float f = 0;
    auto [end, ec] = std::from_chars(text.data(), last, f, std::chars_format::general);
    // from_chars stops at the first character it cannot use and still reports success, as at the
    // "a" of "12abc"; only an end at the last character means the whole text was a number.
    if (end != last || ec == std::errc::invalid_argument || text.empty())
        return number_reading::not_numeric;
    // The same error stands for too large and too small, so the text is read again as a double to
    // tell them apart. "1e-60" fits a double and narrows to 0, "3.5e38" fits but exceeds the
    // largest single, and "-1e400" does not fit a double either.
    if (ec == std::errc::result_out_of_range) {
        double d = 0;
        auto wide = std::from_chars(text.data(), last, d, std::chars_format::general);
        if (wide.ec != std::errc() || std::fabs(d) > std::numeric_limits<float>::max())
            return number_reading::beyond_single;
        f = static_cast<float>(d);
    }
    // from_chars reads "nan" and "inf" successfully, so they have to be caught here.
    if (!std::isfinite(f)) return number_reading::not_finite;
    value = f;
    return number_reading::number;
}

// Short decimals take a quicker road than from_chars; every text must still
// give from_chars' float to the bit (the sign of zero included) and its verdict.
TEST(ReadSingle, EveryTextGivesWhatFromCharsGives) {
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Begins at 2^24 = 16777216, the point from which singles no longer hold every whole number:
    // 16777217 has to be rounded.
    std::vector<std::string> texts = {"16777216",     "16777217",   "16777215.5", "1677721.7",
                                      "0.0000000001", "-0",         "-0.0",       "-.5",
                                      "000000001",    "9999999.99", "1.",         ".",
                                      "-.",           "+.",         "0.1",        "3.4028235"};
    const std::string alphabet = "0123456789.-+eE";
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        if (pick(2)) {
            // Mostly digits and one point, as grid files hold them.
            if (pick(4) == 0) t += '-';
            const int digits = 1 + pick(11);
            // The range runs two past the last digit index, and those two draws leave the number
            // without a point. With 3 digits, 0 to 2 place a point before that digit, and 3 and 4
            // place none.
            const int point = pick(digits + 2);
            for (int d = 0; d < digits; ++d) {
                if (d == point) t += '.';
                t += static_cast<char>('0' + pick(10));
            }
        } else {
            const int length = 1 + pick(8);
            // Mostly malformed mixtures of signs, points and exponents, which test the verdicts
            // more than the values.
            for (int d = 0; d < length; ++d) t += alphabet[pick(static_cast<int>(alphabet.size()))];
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        // Both start from the same value, so the byte comparison also holds for refused texts,
        // provided neither function wrote anything.
        float ours = -123, theirs = -123;
        ASSERT_EQ(read_single(t, ours), reference_single(t, theirs)) << t;
        // Compares bytes because == takes -0 and 0 as equal.
        ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << t << " " << ours << " " << theirs;
    }
}

TEST(ReadDouble, FiniteDecimalsOnly) {
    double v = 0;
    EXPECT_TRUE(read_double("600000.123", v));
    EXPECT_EQ(v, 600000.123);
    EXPECT_TRUE(read_double("+1E3", v));
    EXPECT_EQ(v, 1000);
    // "1e999" overflows a double, and "1 " shows that trailing blanks are not skipped.
    for (const char* bad : {"", "abc", "nan", "inf", "1e999", "1.2.3", "1 "})
        EXPECT_FALSE(read_double(bad, v)) << bad;
}

}  // namespace
}  // namespace velmora
