#include "commands/probability_command.h"

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "grids/coded_grid.h"
#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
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

    grid_header header;
    value_grid angles;
    if (!show_outcome(ui, read_grid(ui, angles, header, file_name_of(angle_map), angle_map)))
        return command_status::stopped;
    coded_grid result;
    reach_probability(angles, header, d, result.values, ui);
    angles.release();

    const command_status written =
        write_tool_grid(ui, header, result, output, file_name_of(output), probability_decimals);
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
