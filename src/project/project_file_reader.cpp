/*
 * Reads project file text into the parameters, line by line. Each line is split at its tab, its
 * key is looked up in project_keys, and store_value converts the value and checks it against the
 * limits of that key. The helpers report a fault as a message and success as an empty optional,
 * and the first message ends the reading. After the last line, missing_choice looks for choices
 * that still hold the -1 set by Close, so the parameters must have been reset beforehand.
 */
#include "project/project_file_reader.h"

#include <limits>
#include <optional>
#include <vector>

#include "grids/number_text.h"
#include "grids/whole_count.h"
#include "platform/ascii_case.h"
#include "platform/file_dialogs.h"
#include "project/number_field.h"
#include "project/project_paths.h"

namespace velmora {
namespace {

using problem = std::optional<std::string>;

// As an upper limit this leaves only the lower one in force, since no finite value exceeds it.
constexpr double no_limit = std::numeric_limits<double>::infinity();

// The range message of a value that is shown with the value appended.
struct range_message {
    // With a pattern the text ends in a colon and a blank, ready for the value; without one it is
    // a complete sentence.
    const char* text;
    const char* pattern = nullptr;  // the value in this pattern follows the text
};

// Both limits are inclusive, so 0 and 90 are valid for a cone slope. Text that is no number leaves
// the target untouched, while a number outside the limits has already been stored when the message
// is returned.
problem read_real(const std::string& text, double& target, double low, double high,
                  const char* not_numeric, range_message outside) {
    std::optional<double> value = numeric_value(text);
    if (!value) return not_numeric;
    target = *value;
    if (*value >= low && *value <= high) return std::nullopt;
    std::string message = outside.text;
    if (outside.pattern) message += format_pattern(*value, outside.pattern);
    return message;
}

// Choices keep the whole part of the number: 2.7 gives 2, -0.2 gives -1.
problem read_whole(const std::string& text, std::int32_t& target, std::int32_t low,
                   std::int32_t high, const char* not_numeric, const char* outside) {
    std::optional<double> value = numeric_value(text);
    if (!value) return not_numeric;
    // Beyond a 32-bit integer the value cannot be stored and is out of range anyway.
    if (!whole_count(*value, target)) return outside;
    // The limits apply to the whole part: 3.9 is accepted as method 3, but -0.2 has become -1 and
    // is refused.
    if (target >= low && target <= high) return std::nullopt;
    return outside;
}

// Converts one value and stores it in the parameter its key stands for. Text values are taken as
// they are; numbers go through read_real or read_whole with the limits and messages of that key. A
// new key needs a case here as well as an entry in project_keys, or its value is dropped without a
// message.
problem store_value(std::size_t key, const std::string& value, const std::string& project_file,
                    project_parameters& p) {
    switch (key) {
        case project_key::comment:
            p.comment = value;
            return std::nullopt;
        case project_key::dtm_filename:
            p.dem_file_name = resolved_project_path(project_file, value);
            // The resolved path is what the program works with; the raw spelling is kept beside it
            // so that as_read can write a relative path back as relative.
            p.paths_as_read.dem = value;
            return std::nullopt;
        case project_key::source_point_file_name:
            p.source_file_name = resolved_project_path(project_file, value);
            p.paths_as_read.source = value;
            return std::nullopt;
        case project_key::output_file:
            p.output_file_name = resolved_project_path(project_file, value);
            p.paths_as_read.output = value;
            return std::nullopt;
        case project_key::mean_bloc_mass:
            return read_real(value, p.mean_block_mass, 0, no_limit, "Mean block mass not numeric!",
                             {"Invalid mean block mass: ", "0.0"});
        case project_key::method:
            return read_whole(value, p.method, 0, 3, "Method option is not a number (0-3)!",
                              "Method option must be set in the range 0-3!");
        case project_key::angle_option:
            return read_whole(value, p.angle_option, 0, 2, "Angle option is not a number (0-3)!",
                              "Angle option must be set in the range 0-2!");
        case project_key::range_direction:
            return read_real(value, p.range_direction, 0, 90, "Angle option is not a number (0-3)!",
                             {"Angle option must be set in the range 0-90!"});
        case project_key::direction_angle:
            return read_real(value, p.direction_angle, 0, 360,
                             "Direction angle is not a number (0-360°)!",
                             {"Angle option must be set in the range 0-360°!"});
        case project_key::speed_factor:
            return read_real(value, p.speed_factor, 0, no_limit, "Speed factor is not numeric!",
                             {"Invalid speed factor: ", "0.00"});
        case project_key::value_method:
            return read_whole(value, p.value_method, 0, 1, "Value option is not a number (0-1)!",
                              "Value option must be set in the range 0-1!");
        case project_key::use_all_values:
            return read_whole(value, p.use_all_values, 0, 1, "Use all value is not a number (0-1)!",
                              "Use all value must be set to 1 or 0!");
        case project_key::cone_angle:
            return read_real(value, p.cone_angle, 0, 90, "Cone slope factor is not numeric!",
                             {"Invalid cone slope (must be set in the range 0-90): ", "0"});
        case project_key::line_of_sight:
            return read_whole(value, p.line_of_sight, 0, 1, "Line of sight is not a number (0-1)!",
                              "Line of sight must be set to 1 or 0!");
        case project_key::line_of_sight_tolerance:
            return read_real(value, p.line_of_sight_tolerance, 0, no_limit,
                             "Line of sight tolerance is not numeric!",
                             {"Invalid line of sight tolerance: ", "##0.0#"});
    }
    // Reached only by a key that has no case above.
    return std::nullopt;
}

// The position found is also the project_key constant that store_value switches on, so the order
// of project_keys and those constants must agree.
std::optional<std::size_t> key_of(const std::string& key) {
    for (std::size_t i = 0; i < project_keys.size(); ++i)
        if (same_ignoring_case(key, project_keys[i])) return i;
    return std::nullopt;
}

// Close leaves the choices at -1, which selects no option button: a project
// without them cannot be shown.
problem missing_choice(const project_parameters& p) {
    // The text ends in "in the file: " because the caller appends the path.
    auto missing = [](std::size_t key) {
        return std::string("Missing parameter ") + project_keys[key] + " in the file: ";
    };
    // A line holding -1 would already have been refused by its range, so -1 here means that no
    // line set the choice.
    if (p.method == -1) return missing(project_key::method);
    if (p.angle_option == -1) return missing(project_key::angle_option);
    // Only energies and velocity use the value method. A file with method 3 and no such line is
    // refused, while one with method 0 or 1 is complete without it.
    if ((p.method == 2 || p.method == 3) && p.value_method == -1)
        return missing(project_key::value_method);
    return std::nullopt;
}

// The lines of the content, without their CR LF or LF ending. A last line
// without an ending counts; nothing after the last ending does.
std::vector<std::string_view> lines_of(std::string_view content) {
    // The views point into the content and copy nothing, so they are valid only as long as its
    // characters are. An empty line in the middle is kept as an empty view: "a\n\nb" gives three
    // lines, "a\n" gives one.
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        // Without a further line feed, end is npos and substr takes all that remains.
        std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Must come before remove_prefix: npos + 1 wraps to 0, nothing would be removed, and the
        // loop would not end.
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

// Values go straight into the caller's parameters, with no copy to fall back on. After a failure
// they hold whatever the lines before the fault, and possibly the faulty one, have set.
project_reading read_project_text(std::string_view content, const std::string& project_file_name,
                                  project_parameters& parameters) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (content.substr(0, byte_order_mark.size()) == byte_order_mark)
        content.remove_prefix(byte_order_mark.size());

    std::vector<std::string> parts;
    for (std::string_view line : lines_of(content)) {
        // The count is tested before the key is looked up, so a line that does not split into two
        // parts stops the reading even when its key is unknown.
        if (split_text(line, "\t", parts) != 2)
            return {false, "In correct number of parmeter in the file: "};
        std::optional<std::size_t> key = key_of(parts[0]);
        if (!key) continue;
        if (problem p = store_value(*key, parts[1], project_file_name, parameters))
            return {false, *p};
    }
    // Can be judged only after the last line, because the keys may come in any order.
    if (problem p = missing_choice(parameters)) return {false, *p};
    return {true, {}};
}

}  // namespace velmora
