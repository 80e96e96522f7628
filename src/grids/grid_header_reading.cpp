#include "grids/grid_header_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "grids/esri_reading.h"
#include "grids/grid_format.h"
#include "grids/grid_messages.h"
#include "grids/surfer_reading.h"

namespace velmora {
namespace {

namespace text = grid_messages;

// The bytes of the file that hold data. The holes of a sparse file read as
// NUL bytes, which no grid value or separator is, so only the data parts can
// hold the grid: a 1 GB file that occupies 4 KB is judged by its 4 KB. A file
// system that cannot tell holes apart answers the whole size.
std::uintmax_t data_bytes_of(const std::string& path) {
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
    return std::min(data, size);
}

// Every value takes at least one character and one separator, so a file
// smaller than that cannot hold the grid its header declares. Checked before
// the grid is allocated, so a hostile header cannot ask for gigabytes.
[[nodiscard]] bool could_hold(std::uintmax_t file_size, const grid_header& header) {
    std::uintmax_t cells =
        static_cast<std::uintmax_t>(header.ncols) * static_cast<std::uintmax_t>(header.nrows);
    return file_size >= 2 * cells - 1;
}

}  // namespace

[[nodiscard]] bool read_grid_header(platform& ui, const std::string& path, grid_header& header,
                                    field_scanner& surfer_file, int& format) {
    const int named = grid_format_of(path);
    format = named == esri_format ? esri_format : surfer_format;
    int status = 0;
    if (format == esri_format) {
        status = read_esri_header(ui, path, header);
    } else {
        status = read_surfer_header(ui, path, header, surfer_file);
        if (status != 0 && named == unknown_format) {
            surfer_file.close();
            format = esri_format;
            status = read_esri_header(ui, path, header);
        }
    }
    if (status == 0 && !could_hold(data_bytes_of(path), header)) {
        ui.show_message(text::file_too_small, message_icon::none);
        status = 1;
    }
    if (status != 0) {
        ui.show_message(text::file_opening_error, message_icon::none);
        return false;
    }
    return true;
}

}  // namespace velmora
