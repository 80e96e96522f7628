#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// No project file comes near this size; a larger file is not one.
inline constexpr std::size_t largest_project_file = std::size_t{1} << 20;

// Reads a whole project file as bytes. Only a regular file of at most
// largest_project_file bytes is read (a device or a pipe could feed it
// without end or keep it waiting). Answers the reason it was not read,
// naming the file where the system's description would not, or nullopt.
std::optional<std::string> read_text_file(const std::string& path, std::string& bytes);

// Replaces the file's content with bytes so that it never holds part of
// them (through a file_replacement). On failure the old file is left as it
// was, no temporary remains, and the answer is the system's description.
std::optional<std::string> replace_text_file(const std::string& path, std::string_view bytes);

}  // namespace velmora
