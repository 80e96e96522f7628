#pragma once
#include <QRect>
#include <QRectF>
#include <string>
#include <vector>

#include "maps/prepared_map.h"

namespace velmora {

// Where the parts of a map lie on its page, in page pixels. The frame holds
// the grid at num / den pixels a cell (a whole number of pixels a cell, or a
// cell every den pixels for a grid wider than the frame), so that every cell
// covers whole pixels and a world file places them exactly.
struct map_layout {
    int width = 0;
    int height = 0;
    double unit = 1;  // the size of one layout unit (a pixel at width 1600)
    QRect frame;      // the grid's cells
    int num = 1;
    int den = 1;
    QRectF panel;    // legend, north arrow and scale bar, right of the frame
    QRectF caption;  // below the frame's coordinate labels

    // The page pixel column and row of the centre of a cell (row 0 south).
    double pixel_x_of_column(double col) const;
    double pixel_y_of_row(double row, int nrows) const;
    // The cell under a page position; false outside the grid.
    bool cell_at(double x, double y, int nrows, int ncols, int& row, int& col) const;
};

// The cell under the centre of each pixel of the frame in a picture of page
// pixels: the column of each pixel column from the west (on the edge of two
// columns the eastern one), and the row (row 0 south) of each pixel row
// from the top (on the edge of two rows the northern one, as a map
// coordinate on an edge belongs to the cell above it).
std::vector<int> frame_pixel_columns(const map_layout& layout, int ncols);
std::vector<int> frame_pixel_rows(const map_layout& layout, int nrows);

// width 0 sizes the page to the grid: about automatic_side pixels for its
// longer side, the text at its base size (a smaller side makes the text the
// larger part of the page).
inline constexpr int automatic_map_side = 1200;
map_layout layout_map(const prepared_map& map, int width, int automatic_side = automatic_map_side);

// The automatic page's cells (num / den) with the text, the lines and the
// margins at the given unit instead of 1: a screen that shows the page at
// zoom z draws it at unit 1 / z, and its text keeps its size in screen
// pixels however far the cells are zoomed.
map_layout layout_map_at_unit(const prepared_map& map, double unit);

// The six lines of the world file (.pgw) of a PNG drawn with this layout:
// pixel sizes and the map coordinates of the centre of the upper-left pixel.
std::string world_file_text(const map_layout& layout, const grid_header& header);

}  // namespace velmora
