/*
 * Reads a band of rows from a grid file without holding the rest in memory. Rasters go to GDAL's
 * window reader; for text grids the header is read first and the rows are turned into a run of
 * consecutive values in the file's order. With a usable row index that run is located by byte
 * offset and parsed in parallel, otherwise the file is scanned from its first value and fields
 * before the run are only counted. Both ways end in the same finish step, which sets the range,
 * reads the coordinate system and converts to metres.
 */
#include "grids/grid_window_reading.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "grids/coordinate_system.h"
#include "grids/data_reading.h"
#include "grids/field_scanner.h"
#include "grids/gdal_reading.h"
#include "grids/gdal_window_reading.h"
#include "grids/grid_format.h"
#include "grids/grid_header_reading.h"
#include "grids/grid_messages.h"
#include "grids/header_line.h"
#include "grids/markers.h"
#include "grids/metre_units.h"
#include "grids/parallel_data_reading.h"

namespace velmora {
namespace {

namespace text = grid_messages;

// The window as a run of values in the file's order: ESRI files hold the top
// (north) row first, Surfer files row 0 first.
struct value_run {
    std::int64_t first = 0;   // index of the window's first value in the file
    std::int64_t end = 0;     // one past its last
    bool holds_last = false;  // the window ends with the file's last value
};

value_run run_of(const grid_header& header, int format, std::int32_t first_row,
                 std::int32_t last_row) {
    const std::int64_t cols = header.ncols;
    const std::int32_t first_line = format == esri_format ? header.nrows - 1 - last_row : first_row;
    const std::int32_t last_line = format == esri_format ? header.nrows - 1 - first_row : last_row;
    return {first_line * cols, (last_line + std::int64_t{1}) * cols, last_line == header.nrows - 1};
}

// The index when it is one of this file as it is now.
const text_row_index* usable_index(const text_row_index* index, const grid_header& header) {
    // An index that does not match in path, row count or file size is ignored rather than refused:
    // the caller then scans the file. A size that cannot be had counts as no match.
    if (!index || index->path != header.file_name ||
        index->row_starts.size() != static_cast<std::size_t>(header.nrows))
        return nullptr;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(header.file_name, ec);
    return !ec && size == index->file_size ? index : nullptr;
}

constexpr std::size_t index_block_bytes = std::size_t{1} << 20;

}  // namespace

outcome read_grid_window(progress_sink& progress, value_grid& values, grid_header& header,
                         const std::string& display_name, const std::string& path,
                         std::int32_t first_row, std::int32_t last_row, const window_reading& how) {
    // Rasters that are not text grids go through GDAL, as read_grid takes them.
    const int named = grid_format_of(path);
    if (named == geotiff_format || (named == unknown_format && looks_binary(path)))
        return read_gdal_window(progress, path, display_name, header, values, first_row, last_row);
    field_scanner file;
    int format = surfer_format;
    outcome read = read_grid_header(path, header, file, format);
    if (!read.ok()) return read;
    // Set before the return for an empty window, so that its header carries the blank value as
    // well.
    if (format == surfer_format) header.nodata = surfer_blank;
    // Tested before the range check, so an empty window is accepted wherever its rows lie. The
    // coordinate system and units are still handled, which gives the header the same treatment as
    // for a window with cells.
    if (last_row < first_row) {
        values.resize(0, header.ncols);
        outcome system = read_coordinate_system_beside(path, header.coordinate_system);
        if (!system.ok()) return read.then(std::move(system));
        take_lattice_in_metres(header);
        take_values_in_metres(header, values, vertical_unit_of(header.coordinate_system));
        return read;
    }
    if (first_row < 0 || last_row >= header.nrows)
        return read.then(outcome::refused(text::window_outside));
    // Cannot overflow, since both rows are known to lie within the grid by now.
    const std::int32_t rows = last_row - first_row + 1;
    if (!values.try_resize(rows, header.ncols, 0.0f))
        return read.then(outcome::refused(text::not_enough_memory));

    const std::string status = "Read: " + display_name;
    progress.show_progress(status, 0, true);
    auto fail = [&](const std::string& message) {
        return read.then(refuse_data(values, file, message));
    };
    // The window read: its range (ESRI), the coordinate system, the units.
    auto finish = [&](float zmin, float zmax) {
        // The range is set before the conversion to metres below, which receives this header
        // together with the values. For Surfer the header's own range is kept.
        if (format == esri_format) {
            header.zmax = zmax;
            header.zmin = zmin;
        }
        outcome system = read_coordinate_system_beside(path, header.coordinate_system);
        if (!system.ok()) return read.then(std::move(system).leaving(display_after::emptied));
        take_lattice_in_metres(header);
        take_values_in_metres(header, values, vertical_unit_of(header.coordinate_system));
        progress.show_progress("", 0, true);
        return read;
    };
    const value_run run = run_of(header, format, first_row, last_row);
    const text_row_index* index = usable_index(how.index, header);
    if (index) {
        file.close();
        const std::int32_t ncols = header.ncols;
        // Both ends of the run are multiples of ncols, so these divisions are exact and give lines
        // of the file, not grid rows.
        const auto first_line = static_cast<std::size_t>(run.first / ncols);
        const auto end_line = static_cast<std::size_t>(run.end / ncols);
        const std::uint64_t start = index->row_starts[first_line];
        if (start == text_row_index::absent) return fail(text::wrong_point_count);
        data_part part{header.file_name,
                       start,
                       rows,
                       ncols,
                       static_cast<std::int64_t>(rows) * ncols,
                       format == esri_format,
                       {format == surfer_format}};
        // Past the window's last value when another row follows it; to the
        // file's end (where read_grid looks for values too many) when not.
        if (!run.holds_last) part.end = index->row_starts[end_line];
        // True when values of earlier rows stand before the part, that is, unless it begins with
        // the file's first row.
        part.after_value = first_line > 0;
        const data_part_outcome read_part = read_data_part_in_parallel(
            progress, status, part, values, std::max(how.threads, 1), index_block_bytes);
        if (!read_part.refusal.empty()) return fail(read_part.refusal);
        return finish(read_part.zmin, read_part.zmax);
    }
    if (format == esri_format) {
        if (!file.open(header.file_name)) return fail(file.error_text());
        for (int i = 0; i <= header.last_header_line; ++i)
            if (!skip_line(file)) break;
    }

    const std::int64_t expected = expected_value_count(header);
    const std::int32_t ncols = header.ncols;
    float zmax = -1E9f;
    float zmin = 1E10f;
    std::int64_t count = 0;
    int fields_on_line = 0;
    for (;;) {
        // Stops before the next token is fetched, so nothing after the window is looked at. When
        // the window holds the file's last value the loop runs on to the end of the file, where a
        // further value is refused.
        if (count == run.end && !run.holds_last) break;
        const field_scanner::token t = file.next();
        if (t == field_scanner::token::line_end) {
            // Surfer: a line of nothing but separators (other than blanks) is refused.
            if (format == surfer_format && count >= run.first && fields_on_line == 0 &&
                file.line_had_text())
                return fail(text::invalid_number);
            fields_on_line = 0;
            continue;
        }
        if (t == field_scanner::token::end_of_file) break;
        if (t == field_scanner::token::read_error) return fail(file.error_text());
        ++fields_on_line;
        // Fields before the window are counted but not converted, so a malformed number among them
        // goes unnoticed here.
        if (count < run.first) {
            ++count;
            continue;
        }
        float v = 0;
        if (const char* refusal = read_data_value(file, v)) return fail(refusal);
        // Must come before the cell is stored: a surplus value would have an index beyond the
        // window.
        if (++count > expected) return fail(text::too_many_points);
        const std::int64_t index = count - 1 - run.first;
        const std::int32_t line = static_cast<std::int32_t>(index / ncols);
        const std::int32_t row = format == esri_format ? rows - 1 - line : line;
        values(row, static_cast<std::int32_t>(index % ncols)) = v;
        if (v > zmax) zmax = v;
        if (v < zmin) zmin = v;
    }
    // Reached with too few values when the file ends inside the window or before it.
    if (count != run.end) return fail(text::wrong_point_count);
    file.close();
    return finish(zmin, zmax);
}

}  // namespace velmora
