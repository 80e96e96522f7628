#include "grids/number_parsing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

TEST(ReadSingle, DecimalFormsAndRefusals) {
    struct row {
        const char* text;
        number_reading reading;
        float value;
    };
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
        float v = -123;
        EXPECT_EQ(read_single(c.text, v), c.reading) << c.text;
        if (c.reading == number_reading::number) {
            EXPECT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, -123) << c.text;
        }
    }
}

TEST(ReadDouble, FiniteDecimalsOnly) {
    double v = 0;
    EXPECT_TRUE(read_double("600000.123", v));
    EXPECT_EQ(v, 600000.123);
    EXPECT_TRUE(read_double("+1E3", v));
    EXPECT_EQ(v, 1000);
    for (const char* bad : {"", "abc", "nan", "inf", "1e999", "1.2.3", "1 "})
        EXPECT_FALSE(read_double(bad, v)) << bad;
}

}  // namespace
}  // namespace velmora
