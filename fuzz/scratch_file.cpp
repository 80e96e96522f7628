/*
 * Gives fuzz inputs a file on disk and reads result files back. The constructor makes a folder and
 * derives the path from it, each write replaces the whole content, and the destructor removes the
 * folder with everything in it. Failing to make the folder or to write aborts the process.
 */
#include "scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace velmora::fuzzing {
namespace {

std::string make_folder() {
    std::error_code ec;
    std::string base = std::filesystem::is_directory("/dev/shm", ec)
                           ? std::string("/dev/shm")
                           : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/velmora-fuzz-XXXXXX";
    // mkdtemp overwrites the six X in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::perror("velmora fuzz: cannot make a scratch folder");
        std::abort();
    }
    return name.data();
}

}  // namespace

scratch_file::scratch_file(const std::string& name)
    : folder_(make_folder()), path_(folder_ + "/" + name) {}

scratch_file::~scratch_file() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void scratch_file::write(const std::uint8_t* data, std::size_t size) const {
    write_file(path_, data, size);
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("velmora fuzz: cannot open the scratch file");
        std::abort();
    }
    std::size_t done = 0;
    // One call may take only part: if 4 of 10 bytes go, the next starts at byte 4. An empty input
    // skips the loop and leaves an empty file.
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::perror("velmora fuzz: cannot write the scratch file");
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// A missing file and an empty one give the same empty string.
std::string bytes_of(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace velmora::fuzzing
