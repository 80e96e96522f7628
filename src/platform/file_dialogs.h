#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace velmora {

inline constexpr int open_mode = 1;
inline constexpr int save_mode = 2;

// Puts up the open (open_mode) or save (save_mode) dialog. On a choice, name holds
// the full path and file_title the file's name without its folder, and the
// answer is true. On cancel both are left as they were. A dialog fault shows
// the platform's description and answers false.
[[nodiscard]] bool ask_file_name(platform& ui, std::string& name, std::string& file_title, int mode,
                                 const std::string& filter, const std::string& default_extension,
                                 const std::string& title);

// The part of a path after its last folder separator ("/" or "\"); the whole
// path when it has none; empty when the path ends with a separator.
std::string file_name_of(std::string_view path);

// Cuts text at every occurrence of delimiter (matched without regard to case).
// Empty parts count. An empty text gives 0 parts and leaves two empty entries.
int split_text(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts);

}  // namespace velmora
