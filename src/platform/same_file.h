#pragma once
#include <string>

namespace velmora {

// Whether two names lead to one file, however they are spelt: relative or
// absolute, with "." and ".." parts, through links. Where both exist, the
// same device and inode; where one does not exist yet, the same normalised
// absolute path (its existing folders' links followed).
[[nodiscard]] bool same_file(const std::string& a, const std::string& b);

}  // namespace velmora
