#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Header numbers that place a grid. The program's usual text is kept
// whenever it reads back as the very same double; otherwise (a cell size of
// 30.70955 under a one-decimal pattern, a corner with more digits than the
// general text keeps) the shortest text that reads back exactly is written,
// so a grid written and read again lies where it lay.

// The shortest decimal text that reads back as value (std::to_chars).
std::string round_trip_text(double value);

// format_pattern(value, pattern) when it reads back as value, else round_trip_text.
std::string exact_pattern(double value, std::string_view pattern);

// print_form(value) when its number reads back as value, else round_trip_text
// with the print form's blanks around it.
std::string exact_print_form(double value);

}  // namespace velmora
