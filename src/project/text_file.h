#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Reads a whole file as bytes. Answers the system's description of the
// failure, or nullopt when the file was read.
std::optional<std::string> read_text_file(const std::string& path, std::string& bytes);

// Replaces the file's content with bytes so that it never holds part of
// them: the bytes go to a temporary file beside it, which is renamed over
// the file once complete. On failure the old file is left as it was, the
// temporary file is removed, and the answer is the system's description.
// A device or a pipe in the file's place is written in place.
std::optional<std::string> replace_text_file(const std::string& path, std::string_view bytes);

}  // namespace velmora
