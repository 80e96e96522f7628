/*
 * Checks a path's kind and size before opening it, then reads it to its end in chunks and records
 * the result as a state, which problem turns into message text. The text is filled only in the
 * read state; the other outcomes leave it empty.
 */
#include "grids/small_file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_replacement.h"

namespace velmora {
namespace {

// Whole mebibytes are shortened and other sizes stay exact: 1048576 gives "1 MiB", 1500000 gives
// "1500000 bytes".
std::string size_text(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// The limit is not kept in the object, so it must be the one given to read_small_file, or the
// message names a wrong size.
std::string small_file::problem(std::uintmax_t limit) const {
    switch (outcome) {
        case state::read:
            return "";
        case state::missing:
            return "it does not exist";
        case state::not_a_file:
            return "it is not a file";
        case state::too_large:
            return "it is larger than " + size_text(limit);
        case state::unreadable:
            return system_error_text(error);
    }
    return "";
}

small_file read_small_file(const std::string& path, std::uintmax_t limit) {
    small_file file;
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) {
        // ENOTDIR means that a parent in the path is no folder, so the file cannot exist either.
        file.outcome = errno == ENOENT || errno == ENOTDIR ? small_file::state::missing
                                                           : small_file::state::unreadable;
        file.error = errno;
        return file;
    }
    // A pipe or a device is no side file: it is not opened, so never waited on.
    if (!S_ISREG(about.st_mode)) {
        file.outcome = small_file::state::not_a_file;
        return file;
    }
    // A file of exactly limit bytes is still read.
    if (static_cast<std::uintmax_t>(about.st_size) > limit) {
        file.outcome = small_file::state::too_large;
        return file;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.outcome = small_file::state::unreadable;
        file.error = errno;
        return file;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.outcome = small_file::state::unreadable;
            file.error = errno;
            file.text.clear();
            close(fd);
            return file;
        }
        if (n == 0) break;
        // The size is checked after the append, so text can exceed the limit by at most one chunk
        // before it is cleared.
        file.text.append(chunk, static_cast<std::size_t>(n));
        // The file grew since it was measured.
        if (file.text.size() > limit) {
            file.outcome = small_file::state::too_large;
            file.text.clear();
            close(fd);
            return file;
        }
    }
    close(fd);
    file.outcome = small_file::state::read;
    return file;
}

}  // namespace velmora
