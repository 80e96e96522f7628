#include "grids/grid_header_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "grids/data_bytes.h"
#include "grids/esri_reading.h"
#include "grids/grid_format.h"
#include "grids/grid_messages.h"
#include "grids/surfer_reading.h"

namespace velmora {
namespace {

namespace text = grid_messages;

// Every value takes at least one character and one separator, so a file
// smaller than that cannot hold the grid its header declares. Checked before
// the grid is allocated, so a hostile header cannot ask for gigabytes.
[[nodiscard]] bool could_hold(std::uintmax_t file_size, const grid_header& header) {
    std::uintmax_t cells =
        static_cast<std::uintmax_t>(header.ncols) * static_cast<std::uintmax_t>(header.nrows);
    return file_size >= 2 * cells - 1;
}

}  // namespace

outcome read_grid_header(const std::string& path, grid_header& header, field_scanner& surfer_file,
                         int& format) {
    const int named = grid_format_of(path);
    format = named == esri_format ? esri_format : surfer_format;
    outcome read;
    if (format == esri_format) {
        read = read_esri_header(path, header);
    } else {
        read = read_surfer_header(path, header, surfer_file);
        if (!read.ok() && named == unknown_format) {
            surfer_file.close();
            format = esri_format;
            read.then(read_esri_header(path, header));
        }
    }
    if (read.ok() && !could_hold(data_bytes_of(path), header))
        read.then(outcome::refused(text::file_too_small));
    if (!read.ok()) read.then(outcome::refused(text::file_opening_error));
    return read;
}

}  // namespace velmora
