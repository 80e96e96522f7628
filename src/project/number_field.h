#pragma once
#include <optional>
#include <string_view>

namespace velmora {

// The value of a field or project-file value when it reads as a decimal
// number: optional sign, digits with an optional point and fraction (".5" and
// "5." included), an optional exponent, blanks allowed on either side; "." is
// the decimal separator whatever the locale. Anything else, and numbers beyond
// the range of a double, give nullopt.
std::optional<double> numeric_value(std::string_view text);

}  // namespace velmora
