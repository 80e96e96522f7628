#pragma once
#include <string_view>

namespace velmora {

// How a field of a grid file reads as a number. Numbers are plain decimals
// with "." as the point: an optional sign, digits with an optional point,
// an optional exponent (1.5E+03). Words such as "nan" or "inf" read as
// numbers but are refused as not finite.
enum class number_reading { number, not_numeric, not_finite, beyond_single };

// The field as a single-precision number, correctly rounded from its text.
number_reading read_single(std::string_view text, float& value);

// The field as a finite double; false for anything else.
[[nodiscard]] bool read_double(std::string_view text, double& value);

}  // namespace velmora
