/*
 * Writes a grid as ESRI ASCII: the header lines first, then the rows through write_text_rows, top
 * row first. The nodata value is settled once in single precision and used for every empty cell.
 * Whether the row source holds codes decides the form of those cells and adds a range check.
 */
#include <charconv>
#include <cstdint>

#include "grids/cell_text.h"
#include "grids/exact_text.h"
#include "grids/grid_layouts.h"
#include "grids/grid_messages.h"
#include "grids/markers.h"
#include "grids/number_text.h"

namespace velmora {
namespace {

void write_count_line(grid_output& out, const char* keyword, std::int32_t count) {
    out.write(keyword);
    out.write("\t");
    char* p = out.room(grid_output::min_room);
    // to_chars writes no terminating NUL; its end pointer tells done() how much of the room was
    // used.
    p = std::to_chars(p, p + max_cell_text, count).ptr;
    out.done(p);
    out.write("\r\n");
}

void write_real_line(grid_output& out, const char* keyword, double value) {
    out.write(keyword);
    out.write("\t");
    // Falls back to more digits when the pattern would change the number, so the grid keeps its
    // place.
    out.write(exact_pattern(value, "#0.#"));
    out.write("\r\n");
}

}  // namespace

outcome write_esri_layout(progress_sink& progress, const grid_header& header, grid_output& out,
                          grid_row_source& rows, const std::string& status, int value_decimals,
                          const text_row_threads& threads) {
    // The file gives the outer lower-left corner and one square cell size.
    write_count_line(out, "ncols", header.ncols);
    write_count_line(out, "nrows", header.nrows);
    // Undoes the reader's shift to cell centres: xmin 105 with dx 10 is written as 100.
    write_real_line(out, "xllcorner", header.xmin - header.dx * 0.5);
    write_real_line(out, "yllcorner", header.ymin - header.dy * 0.5);
    write_real_line(out, "cellsize", header.dx);
    // Compared as a float, so a header value that differs from the default only beyond single
    // precision still counts as the default.
    const float nd = single_nodata(header.nodata);
    if (nd != default_nodata) {
        out.write("NODATA_value ");
        out.write(exact_pattern(header.nodata, "#0.#"));
    } else {
        out.write("NODATA_value \t");
        out.write(format_pattern(static_cast<double>(default_nodata), "#0.#"));
    }
    out.write("\r\n");

    text_row_layout layout;
    layout.top_row_first = true;
    layout.value_decimals = value_decimals;
    layout.empty_apart = true;
    if (!rows.in_codes()) {
        // Here the TAB is part of the empty cell's text, unlike the coded form below.
        layout.empty_cell = short_form(nd) + "\t";
        return written_rows(write_text_rows(progress, out, header, rows, layout, status, threads));
    }

    if (!codes_in_range(header)) return outcome::refused(grid_messages::esri_range);
    // Empty cells carry no TAB: the print form's trailing blank parts them.
    layout.empty_cell = print_form(nd);
    return written_rows(write_text_rows(progress, out, header, rows, layout, status, threads));
}

}  // namespace velmora
