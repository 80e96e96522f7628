#pragma once
#include <filesystem>

namespace velmora {

// What a path names when it is there but is no regular file; nullptr for a
// regular file or a path that names nothing.
inline const char* not_a_file(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder, not a file";
        case std::filesystem::file_type::fifo:
            return "a named pipe (FIFO), not a file";
        case std::filesystem::file_type::socket:
            return "a socket, not a file";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device, not a file";
        default:
            return nullptr;
    }
}

}  // namespace velmora
