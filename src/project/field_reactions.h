#pragma once
#include "project/project_parameters.h"
#include "project/window_fields.h"

namespace velmora {

// What the main window does when an option button or the check box is
// clicked, or selected by a routine: the button becomes the group's
// selection, its parameter takes the index, and the fields that belong to
// the other choices are disabled.

// 0 no limit angle, 1 unique angle, 2 angle from the source point grid.
void opt_angle_clicked(window_fields& fields, project_parameters& parameters, int index);

// 0 "-1/1", 1 count, 2 energies, 3 velocity.
void option_results_clicked(window_fields& fields, project_parameters& parameters, int index);

// 0 maximum, 1 mean value.
void mean_max_clicked(window_fields& fields, project_parameters& parameters, int index);

// value 1 checked, 0 cleared.
void all_value_clicked(window_fields& fields, project_parameters& parameters, int value);

// The "Line of sight" check box: value 1 checked, 0 cleared. The tolerance
// keeps its value.
void line_of_sight_clicked(window_fields& fields, project_parameters& parameters, int value);

}  // namespace velmora
