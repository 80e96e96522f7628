#pragma once
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace velmora {

// Reads exactly size bytes at offset of the open file fd; false with errno
// set otherwise (a file cut short while it is read reads as a fault, EIO).
[[nodiscard]] inline bool read_bytes_at(int fd, char* into, std::size_t size,
                                        std::uintmax_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uintmax_t>(got);
    }
    return true;
}

}  // namespace velmora
