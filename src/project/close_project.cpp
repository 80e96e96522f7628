/*
 * Brings the window's fields and the run parameters back to an empty project in two passes. The
 * click routines first select index 0 in their groups, which also sets which fields are enabled,
 * and the direct assignments then replace values those routines left in the parameters.
 */
#include "project/close_project.h"

#include "project/field_reactions.h"

namespace velmora {

void close_project(window_fields& fields, project_parameters& parameters) {
    fields.comment_txt.clear();
    parameters.comment.clear();
    fields.name_mnt_file.clear();
    fields.Name_source_file.clear();
    fields.Name_output_file.clear();
    parameters.dem_file_name.clear();
    parameters.source_file_name.clear();
    parameters.output_file_name.clear();
    parameters.paths_as_read = {};

    option_results_clicked(fields, parameters, 0);
    opt_angle_clicked(fields, parameters, 0);
    mean_max_clicked(fields, parameters, 0);

    fields.Factor_ernergies.clear();
    fields.speed_factor.clear();
    fields.angle.clear();
    fields.Tolerance.clear();
    fields.Cone_slope.clear();
    all_value_clicked(fields, parameters, 0);
    line_of_sight_clicked(fields, parameters, 0);

    // These must follow the click routines, which have just set method, angle_option and
    // value_method to 0. Set earlier, the -1 would be overwritten and an unset choice would look
    // like a chosen one.
    parameters.method = -1;
    parameters.angle_option = -1;
    parameters.value_method = -1;
    parameters.mean_block_mass = 0;
    parameters.speed_factor = 0;
    parameters.direction_angle = -1;
    parameters.range_direction = -1;
    parameters.cone_angle = -1;
    parameters.line_of_sight = 0;
    parameters.line_of_sight_tolerance = 0;
}

}  // namespace velmora
