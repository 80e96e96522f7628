#pragma once
#include <cmath>
#include <limits>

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

// The single-precision number a cell holds where the file says NODATA: the
// double the header keeps, rounded as the cells were (-3.4E+38 and
// -9999.123 are not floats), and a NODATA beyond the float range (a Float64
// raster's -1.79E+308) taken at the range's end, where GDAL puts such cells.
[[nodiscard]] inline float cell_nodata(double nodata) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (nodata > largest) return std::numeric_limits<float>::max();
    if (nodata < -largest) return std::numeric_limits<float>::lowest();
    return static_cast<float>(nodata);
}

}  // namespace velmora
