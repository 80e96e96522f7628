#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The characters that separate the fields of a grid file line. The space is
// listed twice; the table keeps its four entries.
inline constexpr std::array<std::string_view, 4> field_separators = {";", "\t", " ", " "};

// Splits a line at every character equal to one of the separators. Runs of
// separators and separators at either end give no empty field; every other
// character, other white space included, belongs to a field. Answers the
// number of fields; fields holds them from entry 0 on, followed by one empty
// entry, and has at least two entries.
int split_fields(std::string_view line, std::span<const std::string_view> separators,
                 std::vector<std::string>& fields);

}  // namespace velmora
