#pragma once
#include "project/project_parameters.h"
#include "project/window_fields.h"

namespace velmora {

// Empties the window's fields and resets the parameters: the option groups
// back to their first button (their fields disabled), the choices to -1 so
// that only validate_data can set them again. The project file's name stays,
// so a Save after Close writes to the file last opened or saved.
void close_project(window_fields& fields, project_parameters& parameters);

}  // namespace velmora
