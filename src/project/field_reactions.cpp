#include "project/field_reactions.h"

namespace velmora {

void opt_angle_clicked(window_fields& fields, project_parameters& parameters, int index) {
    fields.opt_angle = index;
    parameters.angle_option = index;
    // A direction is typed only for one direction for all sources; the range
    // applies to both limited options. Label6 follows the range, not the box.
    bool direction = index == 1;
    bool range = index == 1 || index == 2;
    fields.enabled.angle = direction;
    fields.enabled.Tolerance = range;
    fields.enabled.Label6 = range;
    fields.enabled.Label5 = range;
}

void option_results_clicked(window_fields& fields, project_parameters& parameters, int index) {
    fields.option_results = index;
    parameters.method = index;
    // Energies need the block mass and the velocity; velocity needs its factor.
    bool energies = index == 2;
    bool velocity_based = index == 2 || index == 3;
    fields.enabled.Factor_ernergies = energies;
    fields.enabled.labeL_fact = energies;
    fields.enabled.speed_factor = velocity_based;
    fields.enabled.Label4 = velocity_based;
    fields.enabled.mean_max = {velocity_based, velocity_based};
}

void mean_max_clicked(window_fields& fields, project_parameters& parameters, int index) {
    fields.mean_max = index;
    parameters.value_method = index;
}

void all_value_clicked(window_fields& fields, project_parameters& parameters, int value) {
    fields.all_value = value;
    parameters.use_all_values = value;
}

void line_of_sight_clicked(window_fields& fields, project_parameters& parameters, int value) {
    fields.line_of_sight = value;
    parameters.line_of_sight = value;
}

}  // namespace velmora
