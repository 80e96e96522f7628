#include "engine/find_source_border.h"

#include "engine/row_progress.h"
#include "engine/source_codes.h"
#include "grids/grid_frame.h"

namespace velmora {
namespace {

// Marks the inner cells of row r from the codes of rows r - 1, r and r + 1.
// Written without branches so that the compiler can take several cells at once.
void mark_inner_row(const code_grid& codes, code_grid& border_map, std::int32_t r,
                    std::int32_t cols, std::int32_t interior_mark, std::int32_t border_mark,
                    std::int32_t outside_mark) {
    const std::int32_t* below = codes.row(r - 1);
    const std::int32_t* here = codes.row(r);
    const std::int32_t* above = codes.row(r + 1);
    std::int32_t* marks = border_map.row(r);
    for (std::int32_t c = 1; c < cols - 1; ++c) {
        const bool source = is_source_code(here[c]);
        const bool inner = (above[c] > 0) & (here[c + 1] > 0) & (below[c] > 0) & (here[c - 1] > 0);
        const std::int32_t mark = inner ? interior_mark : border_mark;
        marks[c] = source ? mark : outside_mark;
    }
}

// Only the border sources keep their codes.
void keep_border_codes(code_grid& codes, const code_grid& border_map, std::int32_t r,
                       std::int32_t cols, std::int32_t border_mark, std::int32_t outside_mark) {
    std::int32_t* cells = codes.row(r);
    const std::int32_t* marks = border_map.row(r);
    for (std::int32_t c = 0; c < cols; ++c)
        cells[c] = marks[c] != border_mark ? outside_mark : cells[c];
}

}  // namespace

void find_source_border(code_grid& codes, code_grid& border_map, const grid_header& header,
                        std::int32_t interior_mark, std::int32_t border_mark,
                        std::int32_t outside_mark, bool write_back, progress_sink& progress) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    border_map.resize(rows, cols, 0);
    if (rows <= 0 || cols <= 0) return;
    fill_frame(border_map, rows, cols, outside_mark);

    // With write_back, row r - 1 is written back once row r is marked: no
    // later row reads its codes, and it is still in the cache.
    for (std::int32_t r = 1; r < rows - 1; ++r) {
        mark_inner_row(codes, border_map, r, cols, interior_mark, border_mark, outside_mark);
        if (write_back)
            keep_border_codes(codes, border_map, r - 1, cols, border_mark, outside_mark);
        progress.show_progress(row_progress_text("Search limits Nb line: ", r, rows), 0, true);
    }

    if (!write_back) return;
    for (std::int32_t r = rows < 3 ? 0 : rows - 2; r < rows; ++r)
        keep_border_codes(codes, border_map, r, cols, border_mark, outside_mark);
    for (std::int32_t r = 0; r < rows; ++r)
        progress.show_progress(row_progress_text("Write Nb line: ", r, rows), 0, true);
}

}  // namespace velmora
