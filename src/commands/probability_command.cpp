/*
 * Turns a map of reach angles into a grid of probabilities under a distribution of cone slopes.
 * The distribution, the output's identity and the map's recorded floor are checked first, from the
 * arguments and the map's records alone, so an unfit request is refused before the grid is loaded.
 * The angles are then read, converted and released, and the result is written with records of the
 * distribution and the map it came from.
 */
#include "commands/probability_command.h"

#include <cstdint>
#include <string>

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "grids/coded_grid.h"
#include "grids/grid_metadata.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

// Probabilities keep the precision of the angles they come from.
constexpr int probability_decimals = 4;

}  // namespace

outcome reach_probability_file(const std::string& angle_map, const std::string& output,
                               const slope_distribution& d, progress_sink& progress) {
    return within_memory([&] {
        if (const auto problem = distribution_problem(d))
            return outcome::refused(
                message_box{*problem, message_icon::critical, application_title});
        outcome said = output_apart_from_input(angle_map, output);
        if (!said.ok()) return said;

        // An angle map that records its floor is refused when the distribution
        // has weight below it; one made before maps recorded it is taken as it is.
        grid_metadata map_records;
        std::string records_error;
        if (!read_grid_metadata(angle_map, map_records, records_error))
            return outcome::refused(
                message_box{records_error, message_icon::critical, application_title});
        const std::string* floor_text = record_value(map_records, "ANGLE_FLOOR");
        double floor = 0;
        // Known only when the record exists and reads as a number. Otherwise the floor check is
        // skipped and no ANGLE_FLOOR is passed on to the output.
        const bool floor_known = floor_text != nullptr && read_record_number(*floor_text, floor);
        if (floor_known) {
            const std::string problem = angle_floor_problem(floor, d, file_name_of(angle_map));
            if (!problem.empty())
                return outcome::refused(
                    message_box{problem, message_icon::critical, application_title});
        }

        grid_header header;
        value_grid angles;
        if (!said.then(read_grid(progress, angles, header, file_name_of(angle_map), angle_map))
                 .ok())
            return said;
        coded_grid result;
        const std::int64_t no_slope = reach_probability(angles, header, d, result.values, progress);
        // Such cells do not stop the work; they are counted and reported in a warning that travels
        // with the outcome.
        if (no_slope > 0)
            said.warn(file_name_of(angle_map) + ": " + std::to_string(no_slope) +
                      " cells hold values outside 0 to 90 degrees, which no cone slope is, and "
                      "are written as unreached: is it a reach-angle map (velmora-cli angles)?");
        // The angles are no longer needed, so their memory is given back before the writing
        // starts.
        angles.release();

        grid_write_options options;
        options.value_decimals = probability_decimals;
        grid_metadata parameters;
        // The two numbers of the distribution change meaning with its shape: mean and standard
        // deviation for a normal one, the two ends of the range for a uniform one. The record keys
        // must follow the same choice.
        if (d.shape == slope_distribution::kind::normal)
            parameters = {{"DISTRIBUTION", "normal"},
                          {"MEAN", short_form(d.first)},
                          {"SD", short_form(d.second)}};
        else
            parameters = {{"DISTRIBUTION", "uniform"},
                          {"LOWEST", short_form(d.first)},
                          {"STEEPEST", short_form(d.second)}};
        // The text is passed on as the map recorded it, not formatted again from the number.
        if (floor_known) parameters.push_back({"ANGLE_FLOOR", *floor_text});
        options.records_beside = true;
        options.metadata =
            provenance_records("probability", parameters, {{"ANGLE_MAP", angle_map}});
        said.then(write_tool_grid(progress, header, result, output, file_name_of(output), options));
        return ending_display(progress, std::move(said));
    });
}

}  // namespace velmora
