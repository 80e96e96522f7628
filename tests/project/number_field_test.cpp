/*
 * Checks in one table which texts numeric_value turns into a number and which give no value.
 */
#include "project/number_field.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

TEST(NumericValue, ReadsDecimalFormsWithBlanksAndRefusesTheRest) {
    struct row {
        const char* text;
        std::optional<double> value;
    };
    // Spaces around a number are accepted but a TAB is not. Hexadecimal, inf and nan are refused
    // although strtod would take them, and so are a decimal comma and 1e400, which is too large
    // for a double.
    for (auto [text, value] :
         {row{"45", 45.0},          row{" 45.5 ", 45.5},      row{"-0.25", -0.25},
          row{"+3", 3.0},           row{".5", 0.5},           row{"5.", 5.0},
          row{"1e3", 1000.0},       row{"2.5E-1", 0.25},      row{"-1.5e+2", -150.0},
          row{"", std::nullopt},    row{"   ", std::nullopt}, row{".", std::nullopt},
          row{"-", std::nullopt},   row{"1e", std::nullopt},  row{"1,5", std::nullopt},
          row{"12a", std::nullopt}, row{"1 2", std::nullopt}, row{"0x10", std::nullopt},
          row{"inf", std::nullopt}, row{"nan", std::nullopt}, row{"1e400", std::nullopt},
          row{"\t5", std::nullopt}}) {
        EXPECT_EQ(numeric_value(text), value) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace velmora
