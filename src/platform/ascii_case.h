#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Case folding of ASCII letters only: the user's locale must not change which
// keyword or file ending a text holds (a Turkish locale lowers 'I' to no 'i'
// at all). Other bytes, UTF-8 sequences included, stay as they stand.
std::string lower_case(std::string_view text);
std::string upper_case(std::string_view text);

[[nodiscard]] bool same_ignoring_case(std::string_view a, std::string_view b);
// Whether text ends with ending, ASCII letters compared ignoring case: the
// test of a file name's ending (".png", ".PNG" and ".Png" alike).
[[nodiscard]] bool ends_with_ignoring_case(std::string_view text, std::string_view ending);

}  // namespace velmora
