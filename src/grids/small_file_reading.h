#pragma once
#include <cstdint>
#include <string>

namespace velmora {

// A side file (.prj, .aux.xml) read whole. Such files are small: one larger
// than the limit is not read at all, so that a stray large file beside a
// grid costs no memory.
struct small_file {
    enum class state { read, missing, not_a_file, too_large, unreadable };
    state outcome = state::missing;
    std::string text;
    int error = 0;  // errno when unreadable

    // For messages: what is wrong with it ("is a folder", "is larger than
    // 1 MiB", the system's description); empty when it was read.
    std::string problem(std::uintmax_t limit) const;
};

small_file read_small_file(const std::string& path, std::uintmax_t limit);

}  // namespace velmora
