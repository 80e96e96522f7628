#include "grids/grid_writing.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include "grids/grid_format.h"
#include "grids/grid_layouts.h"
#include "grids/grid_messages.h"
#include "grids/prj_writing.h"

namespace velmora {

[[nodiscard]] bool codes_in_range(const grid_header& header) {
    auto inside = [](double z) { return z > -32700 && z < 32000; };
    return inside(header.zmin) && inside(header.zmax);
}

float single_nodata(double nodata) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (nodata > largest) return std::numeric_limits<float>::infinity();
    if (nodata < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(nodata);
}

int open_for_output(platform& ui, const std::string& path, grid_output& output) {
    std::string error;
    if (output.open(path, error)) return 0;
    ui.show_message(error, message_icon::none);
    return 1;
}

namespace {

// The writers walk rows 0..nrows-1 and columns 0..ncols-1 of the array in use.
template <class T>
[[nodiscard]] bool covers(const grid<T>& cells, const grid_header& header) {
    return header.nrows <= 0 || header.ncols <= 0 ||
           (cells.rows() >= header.nrows && cells.cols() >= header.ncols);
}

// Writes the rows in the format's layout and moves the file over the target.
int write_layout(platform& ui, const grid_header& header, grid_output& output,
                 grid_row_source& rows, const std::string& status, int format,
                 const grid_write_options& options) {
    bool complete = false;
    text_row_threads threads;
    threads.threads = options.threads;
    if (format == esri_format)
        complete =
            write_esri_layout(ui, header, output, rows, status, options.value_decimals, threads);
    else if (format == geotiff_format)
        complete = write_geotiff_layout(ui, header, output, rows, status, options.cloud_optimised);
    else
        complete = write_surfer_layout(ui, header, output, rows, status, options.value_decimals,
                                       options.surfer_blanks, threads);
    if (!complete) {
        // Refused by the range check (or a row could not be had): the message
        // is shown and the display stays as it is; the previous file at the
        // target is kept.
        output.discard();
        return 1;
    }
    grid_output prj;
    std::string prj_error;
    // A GeoTIFF holds its coordinate system; the text grids get a .prj.
    if (format != geotiff_format && !prepare_prj(header, output, prj, prj_error)) {
        ui.show_message(prj_error, message_icon::none);
        output.discard();
        ui.end_progress();
        return 1;
    }
    if (output.failed() || !output.finish()) {
        ui.show_message(output.error_text(), message_icon::none);
        output.discard();
        ui.end_progress();
        return 1;
    }
    if (prj.is_open() && (prj.failed() || !prj.finish())) {
        ui.show_message(prj.error_text(), message_icon::none);
        ui.end_progress();
        return 1;
    }
    ui.end_progress();
    return 0;
}

// Nothing to write into: open_for_output failed or was not called.
[[nodiscard]] bool refused_unopened(platform& ui, const grid_output& output) {
    if (output.is_open()) return false;
    ui.show_message(std::generic_category().message(EBADF), message_icon::none);
    ui.end_progress();
    return true;
}

}  // namespace

int write_grid(platform& ui, const grid_header& header, grid_output output, const coded_grid& grid,
               const std::string& display_name, int format, int value_decimals) {
    grid_write_options options;
    options.value_decimals = value_decimals;
    return write_grid(ui, header, std::move(output), grid, display_name, format, options);
}

int write_grid_rows(platform& ui, const grid_header& header, grid_output output,
                    grid_row_source& rows, const std::string& display_name, int format,
                    int value_decimals) {
    grid_write_options options;
    options.value_decimals = value_decimals;
    return write_grid_rows(ui, header, std::move(output), rows, display_name, format, options);
}

int write_grid(platform& ui, const grid_header& header, grid_output output, const coded_grid& grid,
               const std::string& display_name, int format, const grid_write_options& options) {
    const std::string status = "Save file: " + display_name;
    ui.show_progress(status, 0, true);
    if (refused_unopened(ui, output)) return 1;
    bool fits = grid.ready ? covers(grid.codes, header) : covers(grid.values, header);
    if (!fits) {
        ui.show_message(grid_messages::grid_size_mismatch, message_icon::none);
        output.discard();
        ui.end_progress();
        return 1;
    }
    whole_grid_rows rows(grid);
    return write_layout(ui, header, output, rows, status, format, options);
}

int write_grid_rows(platform& ui, const grid_header& header, grid_output output,
                    grid_row_source& rows, const std::string& display_name, int format,
                    const grid_write_options& options) {
    const std::string status = "Save file: " + display_name;
    ui.show_progress(status, 0, true);
    if (refused_unopened(ui, output)) return 1;
    return write_layout(ui, header, output, rows, status, format, options);
}

}  // namespace velmora
