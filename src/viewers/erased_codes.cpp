/*
 * Carries the eraser's white blocks from the picture back into the code grid, walking both from
 * the southernmost picture row's opposite end, north to south.
 */
#include "viewers/erased_codes.h"

#include <algorithm>

#include "viewers/bitmap_description.h"
#include "viewers/picture_palette.h"

namespace velmora {

int erase_painted_cells(const grid_header& header, const pixel_array& read_back, code_grid& codes) {
    const int rows = std::min(header.nrows, codes.rows());
    const int cols = std::min(header.ncols, codes.cols());
    int erased = 0;
    // The picture's block rows run from the top, the grid rows from the north.
    int y = pixels_per_cell * (header.nrows - rows);
    for (int r = rows - 1; r >= 0; --r, y += pixels_per_cell) {
        for (int c = 0; c < cols; ++c) {
            std::int32_t& code = codes(r, c);
            const int x = pixels_per_cell * c;
            // The centre pixel decides for the block; a block outside the picture reads 0, which
            // is not white, so its code is kept.
            if (code >= 0 && read_back.at_or_zero(x + 1, y + 1) == white_index) {
                code = -1;
                ++erased;
            }
        }
    }
    return erased;
}

}  // namespace velmora
