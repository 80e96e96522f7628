#pragma once
#include <cstdint>

namespace velmora {

// The widest text write_tenths or write_code can produce.
inline constexpr int max_cell_text = 48;

// Writes value in pattern "#0.0" at out and answers the end: the same text as
// format_pattern(value, "#0.0"), made without building strings. Needs room for
// max_cell_text characters.
char* write_tenths(char* out, float value);

// Writes value with `decimals` decimals (one, or a value that is not finite:
// write_tenths; up to 4: the float's value rounded, halves away from zero)
// at out and answers the end. Needs room for max_cell_text characters.
char* write_decimals(char* out, float value, int decimals);

// Writes a code in pattern "#0" at out and answers the end.
char* write_code(char* out, std::int32_t code);

}  // namespace velmora
