/*
 * Pins the text that numbers are written as: by a pattern of 0 and # places, in a short form and
 * in a print form. Singles and doubles are checked apart, since a single is limited to 7
 * significant digits and a double to 15. A last test repeats two of the forms under a locale with
 * a decimal comma.
 */
#include "grids/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace velmora {
namespace {

TEST(NumberText, PatternsRoundTheDecimalTextHalvesAwayFromZero) {
    struct row {
        double value;
        const char* pattern;
        const char* text;
    };
    // Rounding works on the decimal text: 1.005 is stored slightly below its written value, yet
    // gives 1.01. A result that rounds to zero loses its minus, and the point stays even when no
    // optional digit follows it, as in "600000.".
    for (auto r : {row{3, "#0", "3"},
                   row{-1, "#0", "-1"},
                   row{2.5, "0", "3"},
                   row{-2.5, "0", "-3"},
                   row{12, "#0.0", "12.0"},
                   row{0.04, "#0.0", "0.0"},
                   row{-0.04, "#0.0", "0.0"},
                   row{600000, "#0.#", "600000."},
                   row{600000.25, "#0.#", "600000.3"},
                   row{0.04, "#0.#", "0."},
                   row{45, "##0.0#", "45.0"},
                   row{45.5, "##0.0#", "45.5"},
                   row{45.25, "##0.0#", "45.25"},
                   row{45.256, "##0.0#", "45.26"},
                   row{0.5, "##0.0#", "0.5"},
                   row{33.33, "0.0", "33.3"},
                   row{1.005, "0.00", "1.01"},
                   row{9.96, "#0.0", "10.0"},
                   row{-9.95, "##0.0", "-10.0"},
                   row{1234567.5, "0", "1234568"}}) {
        EXPECT_EQ(format_pattern(r.value, r.pattern), r.text) << r.value << " " << r.pattern;
    }
}

TEST(NumberText, FloatsAreFirstWrittenWithSevenDigits) {
    // 2.35f is 2.34999990463..., but its 7-digit text 2.350000 rounds up.
    EXPECT_EQ(format_pattern(2.35f, "#0.0"), "2.4");
    // 2.25 is exact in binary, so this is a true half; rounding to even would give 2.2.
    EXPECT_EQ(format_pattern(2.25f, "#0.0"), "2.3");
    EXPECT_EQ(format_pattern(1.45f, "#0.0"), "1.5");
    EXPECT_EQ(format_pattern(2.35, "#0.0"), "2.4");
}

TEST(NumberText, ShortAndPrintForms) {
    struct row {
        double value;
        const char* text;
    };
    // 15 digits are still written out, while 1e15 needs 16 and changes to an exponent.
    for (auto r : {row{3, "3"}, row{-9999, "-9999"}, row{0.5, "0.5"}, row{-0.25, "-0.25"},
                   row{2600002.5, "2600002.5"}, row{0.1, "0.1"}, row{1e15, "1E+15"},
                   row{123456789012345, "123456789012345"}, row{1.0 / 3, "0.333333333333333"},
                   row{0, "0"}, row{-0.0, "0"}, row{0.00012, "0.00012"}}) {
        EXPECT_EQ(short_form(r.value), r.text) << r.value;
    }
    EXPECT_EQ(short_form(1.70141E+38f), "1.70141E+38");
    // Eight digits are one too many for a single, so it is rounded to seven and gets an exponent.
    EXPECT_EQ(short_form(12345678.0f), "1.234568E+07");
    EXPECT_EQ(short_form(1234567.0f), "1234567");
    EXPECT_EQ(short_form(0.1f), "0.1");
    // A number that is not negative gets a blank in the place of the sign, and a blank follows
    // either way.
    EXPECT_EQ(print_form(3.0), " 3 ");
    EXPECT_EQ(print_form(-1.0), "-1 ");
    EXPECT_EQ(print_form(-9999.0f), "-9999 ");
}

TEST(NumberText, IgnoresTheUsersLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        EXPECT_EQ(format_pattern(2.5, "#0.0"), "2.5");
        EXPECT_EQ(short_form(0.5), "0.5");
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace velmora
