#include <cmath>

#include "grids/exact_text.h"
#include "grids/grid_layouts.h"
#include "grids/grid_messages.h"
#include "grids/markers.h"
#include "grids/number_text.h"

namespace velmora {
namespace {

void write_pair_line(grid_output& out, double first, double second) {
    out.write(print_form(first));
    out.write(print_form(second));
    out.write("\r\n");
}

// The x and y limits place the grid: written so that they read back exactly.
void write_limits_line(grid_output& out, double first, double second) {
    out.write(exact_print_form(first));
    out.write(exact_print_form(second));
    out.write("\r\n");
}

}  // namespace

outcome write_surfer_layout(progress_sink& progress, const grid_header& header, grid_output& out,
                            grid_row_source& rows, const std::string& status, int value_decimals,
                            bool surfer_blanks, const text_row_threads& threads) {
    // The file gives the centres of the outer columns and rows, as the header does.
    out.write(header.tag);
    out.write("\r\n");
    write_pair_line(out, header.ncols, header.nrows);
    write_limits_line(out, header.xmin, header.xmax);
    write_limits_line(out, header.ymin, header.ymax);

    text_row_layout layout;
    layout.value_decimals = value_decimals;
    // Unreached cells stay -1 unless asked to be the blank Surfer and GDAL skip.
    layout.empty_apart = surfer_blanks;
    layout.empty_cell = short_form(surfer_blank) + "\t";
    if (!rows.in_codes()) {
        write_pair_line(out, header.zmin, header.zmax);
        return written_rows(write_text_rows(progress, out, header, rows, layout, status, threads));
    }

    if (!codes_in_range(header)) return outcome::refused(grid_messages::surfer_range);
    write_pair_line(out, std::nearbyint(header.zmin), std::nearbyint(header.zmax));
    return written_rows(write_text_rows(progress, out, header, rows, layout, status, threads));
}

}  // namespace velmora
