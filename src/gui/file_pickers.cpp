/*
 * Asks for the DEM, source and output grid files and records each choice in the program state: the
 * path in the parameters, its spelling for the project in paths_as_read, and the text of the
 * window's field. An input file has to exist for its spelling and field to change, while an output
 * file needs only an existing folder.
 */
#include "file_pickers.h"

#include <filesystem>

#include "platform/file_dialogs.h"
#include "project/project_paths.h"

namespace velmora {

namespace {

// A cancelled dialog returns false silently; a missing file is reported first.
bool pick_input_file(std::string& file_name, std::string& caption, const char* title,
                     platform& ui) {
    std::string file_title;
    if (!ask_file_name(ui, file_name, file_title, open_mode, grid_file_filter, "grd", title))
        return false;
    if (ui.file_exists(file_name)) {
        caption = file_name;
        return true;
    }
    ui.show_message(file_name + " Does not exists!", message_icon::critical);
    return false;
}

}  // namespace

std::string picked_spelling(const program_state& state, const std::string& path) {
    return path_inside_project_folder(state.parameters.project_file_name, path);
}

void pick_dem_file(program_state& state, platform& ui) {
    project_parameters& p = state.parameters;
    if (pick_input_file(p.dem_file_name, state.fields.name_mnt_file, "Open DEM grid file", ui))
        p.paths_as_read.dem = picked_spelling(state, p.dem_file_name);
}

void pick_source_file(program_state& state, platform& ui) {
    project_parameters& p = state.parameters;
    if (pick_input_file(p.source_file_name, state.fields.Name_source_file,
                        "Open source point grid file", ui))
        p.paths_as_read.source = picked_spelling(state, p.source_file_name);
}

void pick_output_file(program_state& state, platform& ui) {
    project_parameters& p = state.parameters;
    // The dialog works on a copy, so a cancelled or refused choice leaves the former output path
    // in place.
    std::string path = p.output_file_name;
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, grid_file_filter, "grd",
                       "Save ouput grid file"))
        return;
    // A typed name may point into a folder that is not there: said now, not
    // after the whole run.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare name such as out.grd has an empty parent and passes. With the error code, a folder
    // that cannot be examined counts as missing instead of throwing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        ui.show_message(path + ": the folder " + folder.string() + " does not exist",
                        message_icon::critical);
        return;
    }
    p.output_file_name = path;
    p.paths_as_read.output = picked_spelling(state, path);
    state.fields.Name_output_file = path;
}

}  // namespace velmora
