/*
 * Reads a small regular file whole into memory, and replaces a file's content through a
 * file_replacement. Both functions answer nullopt on success and a text on failure. The reader
 * tests the opened descriptor and not the path, so the kind and size it checks belong to the very
 * file it then reads.
 */
#include "project/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/file_replacement.h"

namespace velmora {

std::optional<std::string> read_text_file(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Opened without waiting, so that a pipe is refused rather than waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return system_error_text(errno ? errno : ENOENT);
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        // Saved first, because close may overwrite errno.
        int error = errno;
        close(fd);
        return system_error_text(error ? error : EIO);
    }
    if (S_ISDIR(status.st_mode)) {
        close(fd);
        return system_error_text(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        return path + ": not a regular file";
    }
    const std::string too_large = path + ": larger than a project file can be (1 MB)";
    if (static_cast<std::uintmax_t>(status.st_size) > largest_project_file) {
        close(fd);
        return too_large;
    }
    // The size may change while the file is read: the limit holds for what
    // is read, not only for what fstat said.
    char buffer[8192];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            int error = errno;
            close(fd);
            bytes.clear();
            return system_error_text(error ? error : EIO);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        // Tested after each piece, so at most 8192 bytes beyond the limit are held before they are
        // dropped; a file of exactly 1048576 bytes passes.
        if (bytes.size() > largest_project_file) {
            close(fd);
            bytes.clear();
            return too_large;
        }
    }
    close(fd);
    return std::nullopt;
}

std::optional<std::string> replace_text_file(const std::string& path, std::string_view bytes) {
    file_replacement file;
    std::string error;
    if (!file.open(path, error)) return error;
    // Cleared so that a short write that sets no errno is reported as EIO and not as some earlier
    // error.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        int failure = errno ? errno : EIO;
        file.discard();
        return system_error_text(failure);
    }
    // fwrite may only have filled the stream's buffer, so the replacement counts as done only when
    // commit answers 0.
    if (int failure = file.commit()) return system_error_text(failure);
    return std::nullopt;
}

}  // namespace velmora
