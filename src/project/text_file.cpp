#include "project/text_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace velmora {
namespace {

std::string system_text(int error) { return std::generic_category().message(error); }

// Beside the target, so that the rename stays within one file system: the
// first of path.~save, path.~save1, path.~save2, ... that is free.
constexpr int name_attempts = 100;

std::string temporary_name(const std::string& path, int attempt) {
    return path + ".~save" + (attempt ? std::to_string(attempt) : std::string());
}

std::optional<std::string> write_and_close(std::FILE* file, std::string_view bytes) {
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) return system_text(error ? error : EIO);
    return std::nullopt;
}

std::optional<std::string> write_all(const std::string& path, std::string_view bytes) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return system_text(errno ? errno : EIO);
    return write_and_close(file, bytes);
}

// Writes bytes to a new temporary beside path, created exclusively so that a
// file or a link already under that name is never written through. Answers
// the temporary's name in temporary; on failure it is removed.
std::optional<std::string> write_temporary(const std::string& path, std::string_view bytes,
                                           std::string& temporary) {
    for (int attempt = 0; attempt < name_attempts; ++attempt) {
        temporary = temporary_name(path, attempt);
        errno = 0;
        std::FILE* file = std::fopen(temporary.c_str(), "wbx");
        if (!file && errno == EEXIST) continue;
        if (!file) return system_text(errno ? errno : EIO);
        if (auto failed = write_and_close(file, bytes)) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return failed;
        }
        return std::nullopt;
    }
    return system_text(EEXIST);
}

// A file the user has made read-only stays unchanged, as it would if it were
// written in place (renaming over it would replace it regardless).
std::optional<std::string> check_writable(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || std::filesystem::is_directory(path, ec))
        return std::nullopt;
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return system_text(errno ? errno : EACCES);
    std::fclose(file);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_text_file(const std::string& path, std::string& bytes) {
    bytes.clear();
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return system_text(errno ? errno : ENOENT);
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    int error = errno;
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return system_text(error ? error : EIO);
    return std::nullopt;
}

std::optional<std::string> replace_text_file(const std::string& path, std::string_view bytes) {
    if (auto refused = check_writable(path)) return refused;

    std::error_code ec;
    auto old_status = std::filesystem::status(path, ec);
    // A device or a pipe is written in place: renaming a file over it would
    // replace the device itself and hide its write errors.
    if (std::filesystem::exists(old_status) && !std::filesystem::is_regular_file(old_status) &&
        !std::filesystem::is_directory(old_status))
        return write_all(path, bytes);

    std::string temporary;
    if (auto failed = write_temporary(path, bytes, temporary)) return failed;
    // The new file takes the old one's permissions.
    if (std::filesystem::exists(old_status))
        std::filesystem::permissions(temporary, old_status.permissions(), ec);

    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return ec.message();
    }
    return std::nullopt;
}

}  // namespace velmora
