#pragma once
#include <cstdint>

#include "grids/grid_header.h"

namespace velmora {

// Palette index of a source code: -1 (no source) is white, 0 ... 360 degrees
// run along the ramp to 253.
std::uint8_t code_index(std::int32_t code);

// The value range of a grid as the view window scales it: the header's limits
// rounded to single precision for the range test, and their difference kept
// in single precision as the divisor.
struct value_scale {
    double zmin = 0;
    float low = 0;
    float high = 0;
    float range = 0;
};

value_scale scale_of(const grid_header& header);

// Palette index of a grid value: values outside the range, and the lowest
// class (those that round to index 0), are white; the others run along the
// ramp up to 253 at zmax. A constant grid (no range) is all white.
std::uint8_t value_index(float value, const value_scale& scale);

}  // namespace velmora
