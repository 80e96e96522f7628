#include <charconv>
#include <cstdint>

#include "grids/cell_text.h"
#include "grids/exact_text.h"
#include "grids/grid_layouts.h"
#include "grids/grid_messages.h"
#include "grids/markers.h"
#include "grids/number_text.h"
#include "grids/row_gauge.h"

namespace velmora {
namespace {

void write_count_line(grid_output& out, const char* keyword, std::int32_t count) {
    out.write(keyword);
    out.write("\t");
    char* p = out.room(grid_output::min_room);
    p = std::to_chars(p, p + max_cell_text, count).ptr;
    out.done(p);
    out.write("\r\n");
}

void write_real_line(grid_output& out, const char* keyword, double value) {
    out.write(keyword);
    out.write("\t");
    out.write(exact_pattern(value, "#0.#"));
    out.write("\r\n");
}

}  // namespace

[[nodiscard]] bool write_esri_layout(platform& ui, const grid_header& header, grid_output& out,
                                     grid_row_source& rows, const std::string& status,
                                     int value_decimals) {
    // The file gives the outer lower-left corner and one square cell size.
    write_count_line(out, "ncols", header.ncols);
    write_count_line(out, "nrows", header.nrows);
    write_real_line(out, "xllcorner", header.xmin - header.dx * 0.5);
    write_real_line(out, "yllcorner", header.ymin - header.dy * 0.5);
    write_real_line(out, "cellsize", header.dx);
    const float nd = single_nodata(header.nodata);
    if (nd != default_nodata) {
        out.write("NODATA_value ");
        out.write(exact_pattern(header.nodata, "#0.#"));
    } else {
        out.write("NODATA_value \t");
        out.write(format_pattern(static_cast<double>(default_nodata), "#0.#"));
    }
    out.write("\r\n");

    const int nrows = header.nrows;
    const int ncols = header.ncols;
    if (!rows.in_codes()) {
        const std::string empty_cell = short_form(nd) + "\t";
        for (int r = nrows - 1; r >= 0 && !out.failed(); --r) {
            const float* cells = rows.value_row(r);
            if (!cells) return false;
            for (int c = 0; c < ncols; ++c) {
                if (is_empty_value(cells[c])) {
                    out.write(empty_cell);
                    continue;
                }
                char* p = out.room(grid_output::min_room);
                p = write_decimals(p, cells[c], value_decimals);
                *p++ = '\t';
                out.done(p);
            }
            out.write("\r\n");
        }
        return true;
    }

    if (!codes_in_range(header)) {
        ui.show_message(grid_messages::esri_range, message_icon::none);
        return false;
    }
    // Empty cells carry no TAB: the print form's trailing blank parts them.
    const std::string empty_cell = print_form(nd);
    for (int r = nrows - 1; r >= 0 && !out.failed(); --r) {
        const std::int32_t* cells = rows.code_row(r);
        if (!cells) return false;
        for (int c = 0; c < ncols; ++c) {
            if (cells[c] == static_cast<std::int32_t>(empty_marker)) {
                out.write(empty_cell);
                continue;
            }
            char* p = out.room(grid_output::min_room);
            p = write_code(p, cells[c]);
            *p++ = '\t';
            out.done(p);
        }
        out.write("\r\n");
        if (nrows > 1) ui.show_progress(status, row_gauge(r, nrows), true);
    }
    return true;
}

}  // namespace velmora
