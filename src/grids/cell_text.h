#pragma once
#include <cstdint>

namespace velmora {

// The widest text write_tenths or write_code can produce.
inline constexpr int max_cell_text = 48;

// Writes value in pattern "#0.0" at out and answers the end: the same text as
// format_pattern(value, "#0.0"), made without building strings. Needs room for
// max_cell_text characters.
char* write_tenths(char* out, float value);

// Writes a code in pattern "#0" at out and answers the end.
char* write_code(char* out, std::int32_t code);

}  // namespace velmora
