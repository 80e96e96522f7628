#pragma once
#include <string>

namespace velmora {

// True for a path that names its place without a starting folder: a leading
// "/" or "\", a drive letter and colon ("C:" ...), or what the system itself
// counts as absolute. Project files written on Windows keep such paths.
[[nodiscard]] bool is_absolute_path(const std::string& path);

// A path read from a project file: a relative one is taken from the project
// file's own folder, so a folder of project and grids can be moved as a whole.
// Absolute and empty paths, and paths of a project file without a folder,
// stay as they are.
std::string resolved_project_path(const std::string& project_file_name, const std::string& path);

// An absolute path that lies inside the folder of an absolute project file,
// relative to that folder ("/p/output/v.asc" of "/p/a.prc" is "output/v.asc");
// any other path as it stands.
std::string path_inside_project_folder(const std::string& project_file_name,
                                       const std::string& path);

}  // namespace velmora
