#pragma once
#include "platform/platform.h"

namespace velmora {

// √(a² + b² + c²). When the sum overflows (or an argument is not a number)
// the failure's text, "Overflow", is shown in a plain message box and the
// answer is 0. The propagation uses try_vector_length (cone_arithmetic.h).
double vector_length(double a, double b, double c, platform& ui);

}  // namespace velmora
