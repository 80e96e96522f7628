/*
 * Turns a picture position into text by two routes: the coordinates are interpolated linearly and
 * given even off the grid, while the value is looked up by whole cell.
 */
#include "viewers/pointer_readout.h"

#include <cmath>

#include "grids/number_text.h"
#include "viewers/bitmap_description.h"

namespace velmora {

std::string pointer_readout(const grid_header& header, double x, double y) {
    const double map_x = (x / pixels_per_cell - 0.5) * header.dx + header.xmin;
    const double map_y = header.ymax - (y / pixels_per_cell - 0.5) * header.dy;
    return "X: " + format_pattern(map_x, "#0.0") + "  Y: " + format_pattern(map_y, "#0.0");
}

std::string value_readout(const grid_header& header, const value_grid& values, double x, double y) {
    // Block columns and rows from the picture's top-left corner; the
    // picture's top row of blocks is the grid's northern row.
    const double col = std::floor(x / pixels_per_cell);
    const double north = std::floor(y / pixels_per_cell);
    // Written as a negation so that a NaN position is refused too; the casts to int below rely on
    // these bounds.
    if (!(col >= 0 && north >= 0 && col < header.ncols && north < header.nrows) ||
        col >= values.cols() || header.nrows - 1 - north >= values.rows())
        return {};
    // Rows count from the south: with 10 rows, north 0 reads row 9.
    const float value = values(header.nrows - 1 - static_cast<int>(north), static_cast<int>(col));
    if (std::isnan(value) || value == static_cast<float>(header.nodata)) return "Value: empty";
    return "Value: " + short_form(value);
}

}  // namespace velmora
