/*
 * Carries the stored parameters into the window: texts are copied, numbers are formatted, and each
 * option is passed with its stored value to the matching click reaction. The reactions for output
 * type and angle run before the boxes that belong to them are filled, so the formatted numbers are
 * written last and stay in those boxes.
 */
#include "project/put_values.h"

#include "grids/number_text.h"
#include "project/field_reactions.h"

namespace velmora {

void put_values(window_fields& fields, project_parameters& parameters) {
    fields.comment_txt = parameters.comment;
    fields.name_mnt_file = parameters.dem_file_name;
    fields.Name_source_file = parameters.source_file_name;
    fields.Name_output_file = parameters.output_file_name;

    fields.Cone_slope = format_pattern(parameters.cone_angle, "0.0");

    all_value_clicked(fields, parameters, parameters.use_all_values);
    line_of_sight_clicked(fields, parameters, parameters.line_of_sight);

    option_results_clicked(fields, parameters, parameters.method);
    if (parameters.method == 2) {
        fields.Factor_ernergies = format_pattern(parameters.mean_block_mass, "##0.0#");
        fields.speed_factor = format_pattern(parameters.speed_factor, "##0.0#");
    } else if (parameters.method == 3) {
        fields.speed_factor = format_pattern(parameters.speed_factor, "##0.0#");
    }

    opt_angle_clicked(fields, parameters, parameters.angle_option);
    if (parameters.angle_option == 1 || parameters.angle_option == 2) {
        fields.angle = format_pattern(parameters.direction_angle, "##0.0");
        fields.Tolerance = format_pattern(parameters.range_direction, "##0.0");
    }

    // Output types 0 and 1 skip this, so the choice between maximum and mean is passed on for
    // energies (2) and velocity (3) alone.
    if (parameters.method >= 2) mean_max_clicked(fields, parameters, parameters.value_method);
}

}  // namespace velmora
