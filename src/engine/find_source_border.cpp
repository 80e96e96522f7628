#include "engine/find_source_border.h"

#include "engine/row_progress.h"
#include "engine/source_codes.h"
#include "grids/grid_frame.h"

namespace velmora {

void find_source_border(code_grid& codes, code_grid& border_map, const grid_header& header,
                        std::int32_t interior_mark, std::int32_t border_mark,
                        std::int32_t outside_mark, bool write_back, progress_sink& progress) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    border_map.resize(rows, cols, 0);
    if (rows <= 0 || cols <= 0) return;
    fill_frame(border_map, rows, cols, outside_mark);

    for (std::int32_t r = 1; r < rows - 1; ++r) {
        for (std::int32_t c = 1; c < cols - 1; ++c) {
            if (!is_source_code(codes(r, c))) {
                border_map(r, c) = outside_mark;
            } else if (codes(r + 1, c) > 0 && codes(r, c + 1) > 0 && codes(r - 1, c) > 0 &&
                       codes(r, c - 1) > 0) {
                border_map(r, c) = interior_mark;
            } else {
                border_map(r, c) = border_mark;
            }
        }
        progress.show_progress(row_progress_text("Search limits Nb line: ", r, rows), 0, true);
    }

    if (!write_back) return;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            if (border_map(r, c) != border_mark) codes(r, c) = outside_mark;
        }
        progress.show_progress(row_progress_text("Write Nb line: ", r, rows), 0, true);
    }
}

}  // namespace velmora
