#include "commands/probability_command.h"

#include <cstdint>
#include <string>

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "grids/coded_grid.h"
#include "grids/file_dialogs.h"
#include "grids/grid_metadata.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "project/provenance.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

// Probabilities keep the precision of the angles they come from.
constexpr int probability_decimals = 4;

command_status probability_steps(platform& ui, const std::string& angle_map,
                                 const std::string& output, const slope_distribution& d) {
    if (const auto problem = distribution_problem(d)) {
        ui.show_message(*problem, message_icon::critical, application_title);
        return command_status::stopped;
    }
    if (!output_apart_from_input(ui, angle_map, output)) return command_status::stopped;

    // An angle map that records its floor is refused when the distribution
    // has weight below it; one made before maps recorded it is taken as it is.
    grid_metadata map_records;
    std::string records_error;
    if (!read_grid_metadata(angle_map, map_records, records_error)) {
        ui.show_message(records_error, message_icon::critical, application_title);
        return command_status::stopped;
    }
    const std::string* floor_text = record_value(map_records, "ANGLE_FLOOR");
    double floor = 0;
    const bool floor_known = floor_text != nullptr && read_record_number(*floor_text, floor);
    if (floor_known) {
        const std::string problem = angle_floor_problem(floor, d, file_name_of(angle_map));
        if (!problem.empty()) {
            ui.show_message(problem, message_icon::critical, application_title);
            return command_status::stopped;
        }
    }

    grid_header header;
    value_grid angles;
    if (!show_outcome(ui, read_grid(ui, angles, header, file_name_of(angle_map), angle_map)))
        return command_status::stopped;
    coded_grid result;
    const std::int64_t no_slope = reach_probability(angles, header, d, result.values, ui);
    angles.release();
    if (no_slope > 0)
        ui.show_warning(file_name_of(angle_map) + ": " + std::to_string(no_slope) +
                        " cells hold values outside 0 to 90 degrees, which no cone slope is, and "
                        "are written as unreached: is it a reach-angle map (velmora-cli angles)?");

    grid_write_options options;
    options.value_decimals = probability_decimals;
    grid_metadata parameters;
    if (d.shape == slope_distribution::kind::normal)
        parameters = {{"DISTRIBUTION", "normal"},
                      {"MEAN", short_form(d.first)},
                      {"SD", short_form(d.second)}};
    else
        parameters = {{"DISTRIBUTION", "uniform"},
                      {"LOWEST", short_form(d.first)},
                      {"STEEPEST", short_form(d.second)}};
    if (floor_known) parameters.push_back({"ANGLE_FLOOR", *floor_text});
    options.records_beside = true;
    options.metadata = provenance_records("probability", parameters, {{"ANGLE_MAP", angle_map}});
    const command_status written =
        write_tool_grid(ui, header, result, output, file_name_of(output), options);
    ui.end_progress();
    return written;
}

}  // namespace

command_status reach_probability_command(platform& ui, const std::string& angle_map,
                                         const std::string& output, const slope_distribution& d) {
    return run_within_memory(
        ui, [&] { return probability_steps(ui, angle_map, output, d); }, [] {});
}

}  // namespace velmora
