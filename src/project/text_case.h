#pragma once
#include <string>
#include <string_view>

namespace velmora {

// ASCII letters in lower case; other bytes (UTF-8 sequences included) as they stand.
std::string lower_case(std::string_view text);

[[nodiscard]] bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace velmora
