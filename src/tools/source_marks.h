#pragma once
#include <cstdint>

namespace velmora::source_marks {

// How the tools prepare and classify source-point grids. The values are
// directions (angle mode 2), kept as whole degrees in the codes; the fill
// value of the other modes is then never used.
inline constexpr std::int32_t direction_mode = 2;
inline constexpr std::int32_t unused_fill_value = 1;

// The marks of the border map, and the code of a cell that keeps no source.
inline constexpr std::int32_t interior_mark = 0;
inline constexpr std::int32_t border_mark = 1;
inline constexpr std::int32_t outside_mark = -1;

}  // namespace velmora::source_marks
