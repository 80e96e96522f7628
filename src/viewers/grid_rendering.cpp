/*
 * Draws value and code grids through one shared template that differs only in the function mapping
 * a cell to its palette index. The grid is checked against its header first, then the picture is
 * described, allocated and filled block by block.
 */
#include "viewers/grid_rendering.h"

#include <climits>
#include <cstdint>

#include "viewers/colour_mapping.h"

namespace velmora {

namespace {

// The grid may be larger than the header says but not smaller. Dividing INT_MAX avoids the
// overflow that multiplying the sizes by 3 could cause.
[[nodiscard]] bool fits(const grid_header& header, int rows, int cols) {
    return header.ncols >= 0 && header.nrows >= 0 && rows >= header.nrows && cols >= header.ncols &&
           header.ncols <= INT_MAX / pixels_per_cell && header.nrows <= INT_MAX / pixels_per_cell;
}

// Walks the grid rows from the north down with the picture's block rows from
// the top, and fills each cell's 3 x 3 block with the cell's index.
template <class Grid, class Mapping>
std::optional<grid_picture> render(const grid_header& header, const Grid& cells, Mapping index_of) {
    // Must come before describe_picture, which multiplies the sizes without a check.
    if (!fits(header, cells.rows(), cells.cols())) return std::nullopt;
    grid_picture picture;
    picture.description = describe_picture(header.ncols, header.nrows);
    if (!picture.pixels.try_allocate(picture.description.width, picture.description.height))
        return std::nullopt;
    int y = 0;
    for (int r = header.nrows - 1; r >= 0; --r, y += pixels_per_cell) {
        const auto* cell = cells.row(r);
        for (int c = 0; c < header.ncols; ++c) {
            // Mapped once per cell, then written to all nine pixels.
            const std::uint8_t index = index_of(cell[c]);
            const int x = pixels_per_cell * c;
            for (int dy = 0; dy < pixels_per_cell; ++dy)
                for (int dx = 0; dx < pixels_per_cell; ++dx) picture.pixels(x + dx, y + dy) = index;
        }
    }
    return picture;
}

}  // namespace

std::optional<grid_picture> render_values(const grid_header& header, const value_grid& values) {
    // Computed once for the whole grid; the lambda refers to it only while render runs.
    const value_scale scale = scale_of(header);
    return render(header, values, [&scale](float v) { return value_index(v, scale); });
}

std::optional<grid_picture> render_codes(const grid_header& header, const code_grid& codes) {
    return render(header, codes, [](std::int32_t code) { return code_index(code); });
}

}  // namespace velmora
