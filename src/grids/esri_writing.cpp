#include <algorithm>
#include <charconv>
#include <cstdint>
#include <thread>

#include "grids/cell_text.h"
#include "grids/exact_text.h"
#include "grids/grid_layouts.h"
#include "grids/grid_messages.h"
#include "grids/markers.h"
#include "grids/number_text.h"
#include "grids/ordered_row_text.h"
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

// Below this many cells the threads would cost more than they save.
constexpr long long parallel_cells = 1 << 18;
// About this many cells per block of rows formatted by one thread.
constexpr int block_cells = 1 << 16;

int writing_threads(const grid_header& header, const grid_row_source& rows, int threads) {
    if (!rows.rows_at_hand()) return 1;
    if (threads > 0) return threads;
    if (static_cast<long long>(header.nrows) * header.ncols < parallel_cells) return 1;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int rows_per_block(const grid_header& header) {
    return std::max(1, block_cells / std::max(header.ncols, 1));
}

// The rows formatted on several threads, written in the order and with the
// progress of the loops of write_esri_layout below.
void write_values_in_parallel(grid_output& out, const grid_header& header, grid_row_source& rows,
                              const std::string& empty_cell, int value_decimals, int threads) {
    const int nrows = header.nrows;
    const int ncols = header.ncols;
    if (out.failed()) return;
    auto format = [&](int i, row_text& text) {
        const float* cells = rows.value_row(nrows - 1 - i);
        for (int c = 0; c < ncols; ++c) {
            if (is_empty_value(cells[c])) {
                text.append(empty_cell);
                continue;
            }
            char* p = text.room(grid_output::min_room);
            p = write_decimals(p, cells[c], value_decimals);
            *p++ = '\t';
            text.done(p);
        }
        text.append("\r\n");
    };
    auto take = [&](int, std::string_view text) {
        out.write(text);
        return !out.failed();
    };
    take_rows_in_order(nrows, rows_per_block(header), threads, format, take);
}

void write_codes_in_parallel(platform& ui, grid_output& out, const grid_header& header,
                             grid_row_source& rows, const std::string& empty_cell,
                             const std::string& status, int threads) {
    const int nrows = header.nrows;
    const int ncols = header.ncols;
    if (out.failed()) return;
    auto format = [&](int i, row_text& text) {
        const std::int32_t* cells = rows.code_row(nrows - 1 - i);
        for (int c = 0; c < ncols; ++c) {
            if (cells[c] == static_cast<std::int32_t>(empty_marker)) {
                text.append(empty_cell);
                continue;
            }
            char* p = text.room(grid_output::min_room);
            p = write_code(p, cells[c]);
            *p++ = '\t';
            text.done(p);
        }
        text.append("\r\n");
    };
    auto take = [&](int i, std::string_view text) {
        out.write(text);
        if (nrows > 1) ui.show_progress(status, row_gauge(nrows - 1 - i, nrows), true);
        return !out.failed();
    };
    take_rows_in_order(nrows, rows_per_block(header), threads, format, take);
}

}  // namespace

[[nodiscard]] bool write_esri_layout(platform& ui, const grid_header& header, grid_output& out,
                                     grid_row_source& rows, const std::string& status,
                                     int value_decimals, int threads) {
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
    threads = writing_threads(header, rows, threads);
    if (!rows.in_codes()) {
        const std::string empty_cell = short_form(nd) + "\t";
        if (threads > 1) {
            write_values_in_parallel(out, header, rows, empty_cell, value_decimals, threads);
            return true;
        }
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
    if (threads > 1) {
        write_codes_in_parallel(ui, out, header, rows, empty_cell, status, threads);
        return true;
    }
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
