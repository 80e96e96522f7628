#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Number texts of grid files, project files and the window's fields. The
// decimal separator is always "." whatever the user's locale.
//
// A float is first written with 7 significant digits and a double with 15;
// the patterns then round that decimal text, halves away from zero, so a
// cell read as 2.35 is written 2.4.

// The general decimal text: whole numbers without a point, other numbers in
// plain decimals with no trailing zeros, magnitudes of 10^15 (double) or 10^7
// (float) and more as 1.70141E+38.
std::string short_form(double value);
std::string short_form(float value);

// The short form preceded by a blank when not negative and followed by one.
std::string print_form(double value);
std::string print_form(float value);

// Rounds to at most max_decimals decimals (halves away from zero) and writes
// at least min_decimals of them; at least one digit before the point. With
// always_point the point is written even with no decimal after it.
std::string fixed_text(double value, int min_decimals, int max_decimals, bool always_point = false);
std::string fixed_text(float value, int min_decimals, int max_decimals, bool always_point = false);

// The named patterns: "0", "#0", "0.0", "#0.0", "##0.0", "0.00", "##0.0#", "#0.#".
std::string format_pattern(double value, std::string_view pattern);
std::string format_pattern(float value, std::string_view pattern);

}  // namespace velmora
