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

outcome open_for_output(const std::string& path, grid_output& output) {
    std::string error;
    if (output.open(path, error)) return {};
    return outcome::refused(error);
}

namespace {

// The writers walk rows 0..nrows-1 and columns 0..ncols-1 of the array in use.
template <class T>
[[nodiscard]] bool covers(const grid<T>& cells, const grid_header& header) {
    return header.nrows <= 0 || header.ncols <= 0 ||
           (cells.rows() >= header.nrows && cells.cols() >= header.ncols);
}

// Writes the rows in the format's layout and moves the file over the target.
outcome write_layout(progress_sink& progress, const grid_header& header, grid_output& output,
                     grid_row_source& rows, const std::string& status, int format,
                     const grid_write_options& options) {
    outcome laid;
    text_row_threads threads;
    threads.threads = options.threads;
    if (format == esri_format)
        laid = write_esri_layout(progress, header, output, rows, status, options.value_decimals,
                                 threads);
    else if (format == geotiff_format)
        laid =
            write_geotiff_layout(progress, header, output, rows, status, options.cloud_optimised);
    else
        laid = write_surfer_layout(progress, header, output, rows, status, options.value_decimals,
                                   options.surfer_blanks, threads);
    if (!laid.ok()) {
        // Refused by the range check (or a row could not be had): the display
        // stays as it is; the previous file at the target is kept.
        output.discard();
        return laid;
    }
    grid_output prj;
    std::string prj_error;
    // A GeoTIFF holds its coordinate system; the text grids get a .prj.
    if (format != geotiff_format && !prepare_prj(header, output, prj, prj_error)) {
        output.discard();
        return outcome::refused(prj_error, display_after::ended);
    }
    if (output.failed() || !output.finish()) {
        outcome refusal = outcome::refused(output.error_text(), display_after::ended);
        output.discard();
        return refusal;
    }
    if (prj.is_open() && (prj.failed() || !prj.finish()))
        return outcome::refused(prj.error_text(), display_after::ended);
    progress.end_progress();
    return {};
}

// Nothing to write into: open_for_output failed or was not called.
[[nodiscard]] bool unopened(const grid_output& output) { return !output.is_open(); }

outcome refusal_of_unopened() {
    return outcome::refused(std::generic_category().message(EBADF), display_after::ended);
}

}  // namespace

outcome write_grid(progress_sink& progress, const grid_header& header, grid_output output,
                   const coded_grid& grid, const std::string& display_name, int format,
                   int value_decimals) {
    grid_write_options options;
    options.value_decimals = value_decimals;
    return write_grid(progress, header, std::move(output), grid, display_name, format, options);
}

outcome write_grid_rows(progress_sink& progress, const grid_header& header, grid_output output,
                        grid_row_source& rows, const std::string& display_name, int format,
                        int value_decimals) {
    grid_write_options options;
    options.value_decimals = value_decimals;
    return write_grid_rows(progress, header, std::move(output), rows, display_name, format,
                           options);
}

outcome write_grid(progress_sink& progress, const grid_header& header, grid_output output,
                   const coded_grid& grid, const std::string& display_name, int format,
                   const grid_write_options& options) {
    const std::string status = "Save file: " + display_name;
    progress.show_progress(status, 0, true);
    if (unopened(output)) return refusal_of_unopened();
    bool fits = grid.ready ? covers(grid.codes, header) : covers(grid.values, header);
    if (!fits) {
        output.discard();
        return outcome::refused(grid_messages::grid_size_mismatch, display_after::ended);
    }
    whole_grid_rows rows(grid);
    return write_layout(progress, header, output, rows, status, format, options);
}

outcome write_grid_rows(progress_sink& progress, const grid_header& header, grid_output output,
                        grid_row_source& rows, const std::string& display_name, int format,
                        const grid_write_options& options) {
    const std::string status = "Save file: " + display_name;
    progress.show_progress(status, 0, true);
    if (unopened(output)) return refusal_of_unopened();
    return write_layout(progress, header, output, rows, status, format, options);
}

}  // namespace velmora
