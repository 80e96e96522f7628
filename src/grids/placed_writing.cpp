/*
 * Opens an existing regular file and lays the pieces into it back to back with positioned writes,
 * then syncs and closes it. A failing step is reported through the refused lambda, with the
 * system's error text behind the path. A refusal midway leaves the bytes already put in the file.
 */
#include "grids/placed_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_replacement.h"

namespace velmora {

outcome write_bytes_at(const std::string& path, std::uintmax_t offset,
                       const std::vector<std::string>& pieces) {
    auto refused = [&](int error) {
        return outcome::refused(path + ": " + system_error_text(error ? error : EIO));
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return refused(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno ? errno : EINVAL;
        ::close(fd);
        return refused(error);
    }
    auto at = static_cast<off_t>(offset);
    for (const std::string& piece : pieces) {
        const char* p = piece.data();
        std::size_t left = piece.size();
        while (left > 0) {
            const ssize_t put = ::pwrite(fd, p, left, at);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                // A write of zero bytes sets no errno, so EIO stands in; errno is saved before
                // close can change it.
                const int error = put < 0 ? errno : EIO;
                ::close(fd);
                return refused(error);
            }
            // A write may take only part of a piece: with 4 of 10 bytes put, the next round puts
            // the remaining 6 four bytes further on.
            p += put;
            left -= static_cast<std::size_t>(put);
            at += put;
        }
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return refused(error);
    }
    if (::close(fd) != 0) return refused(errno);
    return {};
}

}  // namespace velmora
