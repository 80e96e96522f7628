#pragma once
#include <cstdint>

namespace velmora {

// Code of a cell without a source in a prepared source grid.
inline constexpr std::int32_t no_source_code = -1;

// Codes 0..360 mark sources (an azimuth in whole degrees with angle option
// 2). The bound carries the tolerance of a real comparison.
[[nodiscard]] constexpr bool is_source_code(std::int32_t code) {
    return code >= 0 && code <= 360.000000001;
}

}  // namespace velmora
