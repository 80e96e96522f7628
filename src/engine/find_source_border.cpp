#include "engine/find_source_border.h"

#include <algorithm>
#include <new>

#include "engine/row_ranges.h"
#include "engine/source_codes.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

struct border_marks {
    std::int32_t interior, border, outside;
};

// Marks every cell of row r: the frame cells outside, the inner ones from the
// codes of rows r - 1, r and r + 1. Written without branches so that the
// compiler takes several cells at once.
void mark_row(const code_grid& codes, code_grid& border_map, std::int32_t r, std::int32_t rows,
              std::int32_t cols, const border_marks& m) {
    std::int32_t* marks = border_map.row(r);
    if (r == 0 || r == rows - 1) {
        std::fill(marks, marks + cols, m.outside);
        return;
    }
    const std::int32_t* below = codes.row(r - 1);
    const std::int32_t* here = codes.row(r);
    const std::int32_t* above = codes.row(r + 1);
    marks[0] = m.outside;
    for (std::int32_t c = 1; c < cols - 1; ++c) {
        const bool source = is_source_code(here[c]);
        const bool inner = (above[c] > 0) & (here[c + 1] > 0) & (below[c] > 0) & (here[c - 1] > 0);
        const std::int32_t mark = inner ? m.interior : m.border;
        marks[c] = source ? mark : m.outside;
    }
    marks[cols - 1] = m.outside;
}

// Only the border sources keep their codes.
void keep_border_codes(code_grid& codes, const code_grid& border_map, std::int32_t r,
                       std::int32_t cols, const border_marks& m) {
    std::int32_t* cells = codes.row(r);
    const std::int32_t* marks = border_map.row(r);
    for (std::int32_t c = 0; c < cols; ++c) cells[c] = marks[c] != m.border ? m.outside : cells[c];
}

}  // namespace

void find_source_border(code_grid& codes, code_grid& border_map, const grid_header& header,
                        std::int32_t interior_mark, std::int32_t border_mark,
                        std::int32_t outside_mark, bool write_back, progress_sink& progress,
                        int threads) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    // Every cell is marked below, its page first touched by the thread that marks it.
    if (!border_map.try_resize_uncleared(rows, cols)) throw std::bad_alloc();
    if (rows <= 0 || cols <= 0) return;
    const border_marks m{interior_mark, border_mark, outside_mark};
    threads = row_pass_threads(threads, static_cast<std::int64_t>(rows) * cols);

    // All rows are marked before any code is written back: marking a row
    // reads the codes of the rows beside it.
    for_row_ranges(rows, threads, [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t r = first; r < last; ++r) mark_row(codes, border_map, r, rows, cols, m);
    });
    for (std::int32_t r = 1; r < rows - 1; ++r)
        progress.show_progress(row_progress_text("Search limits Nb line: ", r, rows), 0, true);

    if (!write_back) return;
    for_row_ranges(rows, threads, [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t r = first; r < last; ++r)
            keep_border_codes(codes, border_map, r, cols, m);
    });
    for (std::int32_t r = 0; r < rows; ++r)
        progress.show_progress(row_progress_text("Write Nb line: ", r, rows), 0, true);
}

}  // namespace velmora
