#include <cmath>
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

[[nodiscard]] bool write_surfer_layout(platform& ui, const grid_header& header, grid_output& out,
                                       grid_row_source& rows, const std::string& status,
                                       int value_decimals, bool surfer_blanks) {
    // Unreached cells stay -1 unless asked to be the blank Surfer and GDAL skip.
    const std::string blank = short_form(surfer_blank) + "\t";
    auto write_blank = [&](bool empty) {
        if (!surfer_blanks || !empty) return false;
        out.write(blank);
        return true;
    };
    // The file gives the centres of the outer columns and rows, as the header does.
    out.write(header.tag);
    out.write("\r\n");
    write_pair_line(out, header.ncols, header.nrows);
    write_limits_line(out, header.xmin, header.xmax);
    write_limits_line(out, header.ymin, header.ymax);

    const int nrows = header.nrows;
    const int ncols = header.ncols;
    if (!rows.in_codes()) {
        write_pair_line(out, header.zmin, header.zmax);
        for (int r = 0; r < nrows && !out.failed(); ++r) {
            const float* cells = rows.value_row(r);
            if (!cells) return false;
            for (int c = 0; c < ncols; ++c) {
                if (write_blank(is_empty_value(cells[c]))) continue;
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
        ui.show_message(grid_messages::surfer_range, message_icon::none);
        return false;
    }
    write_pair_line(out, std::nearbyint(header.zmin), std::nearbyint(header.zmax));
    for (int r = 0; r < nrows && !out.failed(); ++r) {
        const std::int32_t* cells = rows.code_row(r);
        if (!cells) return false;
        for (int c = 0; c < ncols; ++c) {
            if (write_blank(cells[c] == static_cast<std::int32_t>(empty_marker))) continue;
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
