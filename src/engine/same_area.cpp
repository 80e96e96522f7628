/*
 * Compares two grid headers by cell counts and outer limits, stopping at the first mismatch. A
 * limit that is not a number makes the areas differ.
 */
#include "engine/same_area.h"

#include <cmath>
#include <cstdint>

#include "grids/markers.h"

namespace velmora {
namespace {

[[nodiscard]] bool same_count(std::int32_t a, std::int32_t b) {
    // Subtracting as doubles avoids the overflow that two distant 32-bit counts could cause.
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= area_tolerance;
}

[[nodiscard]] bool same_limit(double a, double b) {
    return static_cast<float>(std::fabs(a - b)) <= area_tolerance;
}

}  // namespace

[[nodiscard]] bool same_area(const grid_header& first, const grid_header& second) {
    return same_count(first.ncols, second.ncols) && same_count(first.nrows, second.nrows) &&
           same_limit(first.xmin, second.xmin) && same_limit(first.xmax, second.xmax) &&
           same_limit(first.ymin, second.ymin) && same_limit(first.ymax, second.ymax);
}

}  // namespace velmora
