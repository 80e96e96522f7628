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
