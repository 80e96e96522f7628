#pragma once
#include "platform/platform.h"
#include "project/project_parameters.h"
#include "project/window_fields.h"

namespace velmora {

// Copies the window's fields into the parameters, checking each one. Every
// check runs; a passed check stores its value whatever the others give, a
// failed one leaves its parameter as it was (a missing input file empties its
// name and its label). All problems are shown together in one "Error" box
// with the critical icon, and the answer is false.
[[nodiscard]] bool validate_data(window_fields& fields, project_parameters& parameters,
                                 platform& ui);

}  // namespace velmora
