#include "grids/grid_writing.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include "grids/grid_format.h"
#include "grids/grid_layouts.h"
#include "grids/grid_messages.h"
#include "grids/metadata_side_file.h"
#include "grids/number_text.h"
#include "grids/prj_writing.h"

namespace velmora {

[[nodiscard]] bool codes_in_range(const grid_header& header) {
    auto inside = [](double z) { return z > -32700 && z < 32000; };
    return inside(header.zmin) && inside(header.zmax);
}

std::string counts_beyond_text_range(const grid_header& header, const coded_grid& grid,
                                     const std::string& display_name, int format) {
    if (!grid.ready || format == geotiff_format || !(header.zmax >= 32000)) return {};
    return display_name + ": counts reach " + format_pattern(header.zmax, "#0") +
           ", beyond what a text grid holds (below 32000); a GeoTIFF output (.tif) holds them";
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
    const std::string key_problem = metadata_key_problem(options.metadata);
    if (!key_problem.empty()) {
        output.discard();
        return outcome::refused(key_problem, display_after::ended);
    }
    // A plain GeoTIFF holds its records; GDAL's COG driver copies none into
    // its layout, which cannot be extended afterwards, so a cloud-optimised
    // one gets them beside it, as the text grids do.
    const bool records_inside =
        format == geotiff_format && !options.cloud_optimised && !options.records_beside;
    outcome laid;
    text_row_threads threads;
    threads.threads = options.threads;
    if (format == esri_format)
        laid = write_esri_layout(progress, header, output, rows, status, options.value_decimals,
                                 threads);
    else if (format == geotiff_format)
        laid = write_geotiff_layout(progress, header, output, rows, status, options.cloud_optimised,
                                    records_inside ? options.metadata : grid_metadata{});
    else
        laid = write_surfer_layout(progress, header, output, rows, status, options.value_decimals,
                                   options.surfer_blanks, threads);
    if (!laid.ok()) {
        // Refused by the range check (or a row could not be had): the display
        // stays as it is; the previous file at the target is kept.
        output.discard();
        return laid;
    }
    auto refuse = [&](const std::string& message) {
        output.discard();
        return outcome::refused(message, display_after::ended);
    };
    // The grid and its side files are replaced together, the grid last: a
    // GeoTIFF holds its coordinate system, a text grid gets a .prj beside it.
    file_group_replacement side_files;
    std::string side_error;
    if (!output.temporary_path().empty()) {
        const bool prepared =
            (format == geotiff_format || prepare_prj(header, output, side_files, side_error)) &&
            prepare_metadata_side_file(options.metadata, output.target_path(), records_inside,
                                       side_files, side_error);
        if (!prepared) return refuse(side_files.failed_path() + ": " + side_error);
    }
    if (output.failed() || !output.finish(side_files)) {
        std::string message = output.error_text();
        const std::string& where = side_files.failed_path();
        if (!where.empty() && where != output.target_path()) message = where + ": " + message;
        return refuse(message);
    }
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
