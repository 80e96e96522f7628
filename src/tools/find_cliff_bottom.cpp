/*
 * Scans the inner cells row by row and asks downslope_step for a diagonal at each marked border
 * cell, whose row part and column part are then tested separately against the border map. The
 * frame is filled beforehand because the scan does not touch it.
 */
#include "tools/find_cliff_bottom.h"

#include <cmath>
#include <string>

#include "grids/grid_frame.h"
#include "tools/downslope_step.h"

namespace velmora {

namespace {

// A whole number with the place of its sign: a blank before it when it is
// not negative.
std::string with_sign_place(std::int32_t n) {
    std::string text = std::to_string(n);
    if (n >= 0) text.insert(text.begin(), ' ');
    return text;
}

}  // namespace

void find_cliff_bottom(const value_grid& dem, const code_grid& border_map,
                       const code_grid& source_codes, code_grid& result, const grid_header& header,
                       std::int32_t fill_value, std::int32_t border_mark, std::int32_t outside_mark,
                       progress_sink& progress) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    result.resize(rows, cols, 0);
    if (rows <= 0 || cols <= 0) return;
    fill_frame(result, rows, cols, fill_value);

    // Staying one cell inside the grid keeps the r ± 1 and c ± 1 accesses valid, here and in
    // downslope_step.
    for (std::int32_t r = 1; r < rows - 1; ++r) {
        for (std::int32_t c = 1; c < cols - 1; ++c) {
            std::int32_t kept = fill_value;
            if (border_map(r, c) == border_mark) {
                const downslope down = downslope_step(dem, header, r, c);
                // Without the test for column_step 0, a cell with no direction would be compared
                // with itself.
                if (down.column_step != 0 && (border_map(r + down.row_step, c) == outside_mark ||
                                              border_map(r, c + down.column_step) == outside_mark))
                    kept = source_codes(r, c);
            }
            result(r, c) = kept;
        }
        // rows - 2 is at least 1 inside the loop; with 12 rows, row 5 gives half of progress_full.
        const int position = static_cast<int>(
            std::nearbyint(static_cast<double>(r) / static_cast<double>(rows - 2) * progress_full));
        progress.show_progress("Nb line: " + with_sign_place(r) + " / " + with_sign_place(rows),
                               position, true);
    }
}

}  // namespace velmora
