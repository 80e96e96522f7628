#pragma once
#include <cmath>

namespace velmora {

// Markers shared by the readers, the writers and the cone computation. All are
// single precision because they are compared against single-precision cells.
inline constexpr float empty_marker = -1.0f;         // an empty result cell
inline constexpr float default_nodata = -9999.0f;    // NODATA when an ESRI header gives none
inline constexpr float surfer_blank = 1.70141E+38f;  // blank cell of a Surfer grid
inline constexpr float area_tolerance = 1E-8f;

// A cell is empty when its distance to -1, rounded to single precision, is
// within the tolerance; for floats and integer codes that is exactly -1.
[[nodiscard]] inline bool is_empty_value(double v) {
    return static_cast<float>(std::fabs(v - static_cast<double>(empty_marker))) <= area_tolerance;
}

}  // namespace velmora
