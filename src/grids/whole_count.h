#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora {

// The number rounded down to a whole number, into count. False, count left
// as it was, when that whole number does not fit a 32-bit integer.
[[nodiscard]] inline bool whole_count(double number, std::int32_t& count) {
    double whole = std::floor(number);
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        return false;
    count = static_cast<std::int32_t>(whole);
    return true;
}

}  // namespace velmora
