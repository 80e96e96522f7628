/*
 * Wraps try_vector_length for callers with a user interface, turning its failure into a message
 * and a length of 0.
 */
#include "engine/vector_length.h"

#include "engine/cone_arithmetic.h"

namespace velmora {

double vector_length(double a, double b, double c, platform& ui) {
    double length = 0;
    if (try_vector_length(a, b, c, length)) return length;
    ui.show_message("Overflow", message_icon::none);
    return 0;
}

}  // namespace velmora
