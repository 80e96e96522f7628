/*
 * Adds up the data stretches of a sparse file by hopping from data to hole with lseek, so that
 * holes are not counted.
 */
#include "grids/data_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velmora {

std::uintmax_t data_bytes_of(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; fstat then
    // turns it away.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return 0;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return 0;
    }
    const std::uintmax_t size = static_cast<std::uintmax_t>(status.st_size);
    std::uintmax_t data = 0;
    off_t pos = 0;
    for (;;) {
        off_t start = lseek(fd, pos, SEEK_DATA);
        if (start < 0) {
            // ENXIO is the normal end: no data lies at or after pos.
            if (errno != ENXIO) data = size;  // no hole support: all data
            break;
        }
        off_t end = lseek(fd, start, SEEK_HOLE);
        if (end < 0) {
            data = size;
            break;
        }
        data += static_cast<std::uintmax_t>(end - start);
        pos = end;
    }
    close(fd);
    // A file that grows during the walk cannot count for more than the size first taken.
    return std::min(data, size);
}

}  // namespace velmora
