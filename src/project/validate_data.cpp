/*
 * Checks what the user entered and moves it into the project parameters. The helpers each read one
 * or two text boxes, store a number that passes and add a message to a shared list when it does
 * not; validate_data calls those that the chosen output type and angle option need. The comparison
 * of file names comes last because it uses the names settled earlier in the same call. An empty
 * list at the end means success.
 */
#include "project/validate_data.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/ascii_case.h"
#include "platform/same_file.h"
#include "project/number_field.h"

namespace velmora {
namespace {

// The doubles nearest to 360.000000001 and 90.000000001: 360 and 90 pass.
constexpr double direction_limit = 360.000000001;
constexpr double range_limit = 90.000000001;

// The messages of one validation. The missing DEM's message, when there is
// one, opens the text; every other message follows a carriage return, also
// when it comes first.
class message_list {
  public:
    // Replaces the whole text, so it has to run before the first add; messages already collected
    // would be lost.
    void set_first(const std::string& message) { text_ = message; }
    // A missing source file alone gives "\rSource point file does not exists!", with the carriage
    // return in front.
    void add(const std::string& message) { text_ += '\r' + message; }
    bool empty() const { return text_.empty(); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// An empty name counts as missing without asking the platform.
[[nodiscard]] bool input_file_present(platform& ui, const std::string& path) {
    return !path.empty() && ui.file_exists(path);
}

// Both ends are excluded: 0 and 90 are refused, 0.1 and 89.9 are stored.
void check_cone_slope(const window_fields& fields, project_parameters& parameters,
                      message_list& messages) {
    std::optional<double> slope = numeric_value(fields.Cone_slope);
    if (!slope) {
        messages.add("Cone slope not numeric!");
    } else if (*slope > 0 && *slope < 90) {
        parameters.cone_angle = *slope;
    } else {
        messages.add("Cone slope negative aut of range (>0-<90)!");
    }
}

// A strictly positive factor of the energy or velocity output.
void check_factor(const std::string& text, double& parameter, const char* negative,
                  const char* not_numeric, message_list& messages) {
    // Text that is no number and a number that is not above 0 get different messages. 0 gets the
    // "negative" one, and in both cases the parameter keeps its old value.
    std::optional<double> value = numeric_value(text);
    if (!value) {
        messages.add(not_numeric);
    } else if (*value > 0) {
        parameter = *value;
    } else {
        messages.add(negative);
    }
}

[[nodiscard]] bool range_valid(double value) { return value >= 0 && value <= range_limit; }

// Both boxes must hold numbers before either is stored: "45" with "x" stores nothing and gives one
// message. After that each is judged alone, so 400 with 10 stores the range 10 and reports the
// direction.
void check_unique_angle(const window_fields& fields, project_parameters& parameters,
                        message_list& messages) {
    std::optional<double> direction = numeric_value(fields.angle);
    std::optional<double> range = numeric_value(fields.Tolerance);
    if (!direction || !range) {
        messages.add("Direction angle or tolerance are not numeric (0-360; 0-90)!");
        return;
    }
    if (*direction >= 0 && *direction <= direction_limit)
        parameters.direction_angle = *direction;
    else
        messages.add("Invalid range for the direction angle (0-360)!");
    if (range_valid(*range))
        parameters.range_direction = *range;
    else
        messages.add("Invalid range for the tolerance angle (0-90)!");
}

// Leaves direction_angle alone: with the angle taken from the source grid, only the tolerance is
// read from the window.
void check_grid_angle(const window_fields& fields, project_parameters& parameters,
                      message_list& messages) {
    std::optional<double> range = numeric_value(fields.Tolerance);
    if (!range)
        messages.add("Tolerance isnot numeric (0-90)!");
    else if (range_valid(*range))
        parameters.range_direction = *range;
    else
        messages.add("Invalid range for the tolerance angle (0-90)!");
}

}  // namespace

[[nodiscard]] bool validate_data(window_fields& fields, project_parameters& parameters,
                                 platform& ui) {
    message_list messages;

    // Both choices start from 0 and are raised only by a matching button, so a group with no
    // selection (-1) ends as 0. Output type 2 is set further down, next to the check of its own
    // factor.
    parameters.angle_option = 0;
    parameters.method = 0;
    if (fields.option_results == 1)
        parameters.method = 1;
    else if (fields.option_results == 3)
        parameters.method = 3;

    // Anything but 0 becomes 1, including -1 when no button is selected.
    parameters.value_method = fields.mean_max == 0 ? 0 : 1;

    // The project file separates key and value by a TAB.
    std::replace(fields.comment_txt.begin(), fields.comment_txt.end(), '\t', ' ');
    parameters.comment = fields.comment_txt;

    // Nothing has been added to the messages yet, which set_first relies on.
    if (input_file_present(ui, fields.name_mnt_file)) {
        parameters.dem_file_name = fields.name_mnt_file;
    } else {
        parameters.dem_file_name.clear();
        fields.name_mnt_file.clear();
        messages.set_first("DTM file does not exists!");
    }
    if (input_file_present(ui, fields.Name_source_file)) {
        parameters.source_file_name = fields.Name_source_file;
    } else {
        parameters.source_file_name.clear();
        fields.Name_source_file.clear();
        messages.add("Source point file does not exists!");
    }

    // The output picker sets the name and the label together; the label is
    // only the fallback for a name too short to be a path.
    if (parameters.output_file_name.size() < 3)
        parameters.output_file_name = fields.Name_output_file;

    check_cone_slope(fields, parameters, messages);

    // Energies need the block mass and the velocity factor, so type 2 passes through this check
    // and the next one; type 3 passes through the next one only.
    if (fields.option_results == 2) {
        parameters.method = 2;
        check_factor(fields.Factor_ernergies, parameters.mean_block_mass, "Energy factor negative!",
                     "Energy factor not numeric!", messages);
    }
    if (fields.option_results == 3 || fields.option_results == 2)
        check_factor(fields.speed_factor, parameters.speed_factor, "Velocity factor negative!",
                     "Velocity factor not numeric!", messages);

    // With no angle limit neither box is read, and the stored direction and range stay as they
    // were, whatever text the boxes hold.
    if (fields.opt_angle == 1) {
        parameters.angle_option = 1;
        check_unique_angle(fields, parameters, messages);
    }
    if (fields.opt_angle == 2) {
        parameters.angle_option = 2;
        check_grid_angle(fields, parameters, messages);
    }

    // The result would replace an input or the project itself (which could
    // then never be opened again), however the two names are spelt.
    const std::string& output_name = parameters.output_file_name;
    // The lower-case comparison catches "Dem.asc" against "dem.asc" from the spelling alone;
    // same_file is asked as well for names that are spelt differently. The project file is
    // compared through same_file only.
    std::string output = lower_case(output_name);
    if (output == lower_case(parameters.dem_file_name) ||
        output == lower_case(parameters.source_file_name) ||
        same_file(output_name, parameters.dem_file_name) ||
        same_file(output_name, parameters.source_file_name) ||
        same_file(output_name, parameters.project_file_name))
        messages.add("The output file name is identical to one of the input filename!");

    // Parameters that passed have already been stored by now, so an answer of false does not mean
    // that they are unchanged.
    if (messages.empty()) return true;
    ui.show_message(messages.text(), message_icon::critical, "Error");
    return false;
}

}  // namespace velmora
