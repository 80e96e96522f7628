/*
 * Turns the parameters into the lines of a project file. project_entries decides which parameters
 * appear and in what order, and project_file_text joins them into text after putting the paths
 * back into the spelling they were read with. The printed page uses the same entries without that
 * step, so it shows the paths as the parameters hold them.
 */
#include "project/project_file_writer.h"

#include "grids/number_text.h"
#include "project/project_paths.h"

namespace velmora {
namespace {

std::string whole(std::int32_t value) { return format_pattern(static_cast<double>(value), "0"); }
std::string decimal(double value) { return format_pattern(value, "##0.0#"); }

// The path in the spelling it was read with, while that spelling still
// names the same file from the project file's folder (after Save As
// elsewhere it no longer does).
std::string as_read(const std::string& spelling, const std::string& path,
                    const std::string& project_file) {
    // An empty spelling means that no file supplied this path; an empty path has been cleared and
    // must stay empty, whatever was read before.
    if (spelling.empty() || path.empty()) return path;
    // With the project at /p/a.prc, "dem.asc" resolves to /p/dem.asc and is written as "dem.asc"
    // if that is the current path. Saved as /q/b.prc it resolves to /q/dem.asc, no longer matches,
    // and the full path is written instead.
    return resolved_project_path(project_file, spelling) == path ? spelling : path;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> project_entries(const project_parameters& p) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Taking the key by its position in project_keys gives writer and reader the same spelling.
    auto add = [&](std::size_t key, std::string value) {
        entries.emplace_back(project_keys[key], std::move(value));
    };
    if (!p.comment.empty()) add(project_key::comment, p.comment);
    add(project_key::dtm_filename, p.dem_file_name);
    add(project_key::source_point_file_name, p.source_file_name);
    add(project_key::output_file, p.output_file_name);
    add(project_key::method, whole(p.method));
    add(project_key::angle_option, whole(p.angle_option));
    add(project_key::use_all_values, whole(p.use_all_values));
    add(project_key::cone_angle, decimal(p.cone_angle));
    // The range serves both limited options, the direction only option 1; option 0 writes neither.
    if (p.angle_option == 1 || p.angle_option == 2)
        add(project_key::range_direction, decimal(p.range_direction));
    if (p.angle_option == 1) add(project_key::direction_angle, decimal(p.direction_angle));
    // The same condition as in missing_choice, so a file saved for energies or velocity holds the
    // value method the reader insists on.
    if (p.method == 2 || p.method == 3) {
        add(project_key::mean_bloc_mass, decimal(p.mean_block_mass));
        add(project_key::speed_factor, decimal(p.speed_factor));
        add(project_key::value_method, whole(p.value_method));
    }
    if (p.line_of_sight == 1) {
        add(project_key::line_of_sight, whole(p.line_of_sight));
        add(project_key::line_of_sight_tolerance, decimal(p.line_of_sight_tolerance));
    }
    return entries;
}

std::string project_file_text(const project_parameters& parameters) {
    // The spellings go into a copy because project_entries takes its paths from the parameters;
    // the caller's own keep the resolved paths.
    project_parameters saved = parameters;
    const auto& spelled = parameters.paths_as_read;
    const std::string& project = parameters.project_file_name;
    saved.dem_file_name = as_read(spelled.dem, parameters.dem_file_name, project);
    saved.source_file_name = as_read(spelled.source, parameters.source_file_name, project);
    saved.output_file_name = as_read(spelled.output, parameters.output_file_name, project);
    std::string text;
    for (const auto& [key, value] : project_entries(saved)) {
        text += key;
        text += '\t';
        text += value;
        text += "\r\n";
    }
    return text;
}

}  // namespace velmora
