#include "grids/grid_reading.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "grids/esri_reading.h"
#include "grids/field_scanner.h"
#include "grids/grid_format.h"
#include "grids/grid_messages.h"
#include "grids/surfer_reading.h"

namespace velmora {
namespace {

namespace text = grid_messages;

std::uintmax_t size_of(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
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

[[nodiscard]] bool read_grid(platform& ui, value_grid& values, grid_header& header,
                             const std::string& display_name, const std::string& path) {
    const int format = grid_format_of(path);
    field_scanner surfer_file;
    int accepted = format == esri_format ? esri_format : surfer_format;
    int status = 0;
    if (accepted == esri_format) {
        status = read_esri_header(ui, path, header);
    } else {
        status = read_surfer_header(ui, path, header, surfer_file);
        if (status != 0 && format == unknown_format) {
            surfer_file.close();
            accepted = esri_format;
            status = read_esri_header(ui, path, header);
        }
    }
    if (status == 0 && !could_hold(size_of(path), header)) {
        ui.show_message(text::file_too_small, message_icon::none);
        status = 1;
    }
    if (status != 0) {
        ui.show_message(text::file_opening_error, message_icon::none);
        return false;
    }

    if (!values.try_resize(header.nrows, header.ncols, 0.0f)) {
        ui.show_message(text::not_enough_memory, message_icon::none);
        return false;
    }
    if (accepted == surfer_format)
        return read_surfer_data(ui, header, values, surfer_file, display_name) == 0;
    return read_esri_data(ui, header, values, display_name) == 0;
}

}  // namespace velmora
