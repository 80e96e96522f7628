#include "project/project_paths.h"

#include <filesystem>

namespace velmora {

[[nodiscard]] bool is_absolute_path(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    if (path.size() >= 2 && letter && path[1] == ':') return true;
    return std::filesystem::path(path).is_absolute();
}

std::string resolved_project_path(const std::string& project_file_name, const std::string& path) {
    if (path.empty() || is_absolute_path(path)) return path;
    std::filesystem::path folder = std::filesystem::path(project_file_name).parent_path();
    if (folder.empty()) return path;
    return (folder / path).lexically_normal().string();
}

std::string path_inside_project_folder(const std::string& project_file_name,
                                       const std::string& path) {
    const std::filesystem::path file(path);
    const std::filesystem::path folder = std::filesystem::path(project_file_name).parent_path();
    if (!file.is_absolute() || !folder.is_absolute()) return path;
    const std::filesystem::path relative =
        file.lexically_normal().lexically_relative(folder.lexically_normal());
    // Outside the folder the relative form climbs out of it ("../"); a path
    // that only shares the folder's spelling as a prefix ("/p2" of "/p") does too.
    if (relative.empty() || *relative.begin() == ".." || relative == ".") return path;
    return relative.string();
}

}  // namespace velmora
