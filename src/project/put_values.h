#pragma once
#include "project/project_parameters.h"
#include "project/window_fields.h"

namespace velmora {

// Shows the parameters in the window's fields, selecting the option buttons
// and the check box with their reactions. Boxes that do not belong to the
// chosen output type or angle option keep their text.
void put_values(window_fields& fields, project_parameters& parameters);

}  // namespace velmora
