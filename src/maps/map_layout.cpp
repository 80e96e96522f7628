#include "maps/map_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "maps/map_painter.h"

namespace velmora {

namespace {

constexpr double base_width = 1600;

std::string exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

double map_layout::pixel_x_of_column(double col) const {
    return frame.x() + (col + 0.5) * num / den;
}

double map_layout::pixel_y_of_row(double row, int nrows) const {
    return frame.y() + (nrows - 1 - row + 0.5) * num / den;
}

bool map_layout::cell_at(double x, double y, int nrows, int ncols, int& row, int& col) const {
    const double c = std::floor((x - frame.x()) * den / num);
    const double north = std::floor((y - frame.y()) * den / num);
    if (c < 0 || c >= ncols || north < 0 || north >= nrows) return false;
    col = static_cast<int>(c);
    row = nrows - 1 - static_cast<int>(north);
    return true;
}

std::vector<int> frame_pixel_columns(const map_layout& l, int ncols) {
    std::vector<int> cols(static_cast<std::size_t>(std::max(0, l.frame.width())));
    for (int x = 0; x < l.frame.width(); ++x)
        cols[x] = std::min(ncols - 1,
                           static_cast<int>((2 * x + 1) * static_cast<long>(l.den) / (2 * l.num)));
    return cols;
}

std::vector<int> frame_pixel_rows(const map_layout& l, int nrows) {
    std::vector<int> rows(static_cast<std::size_t>(std::max(0, l.frame.height())));
    for (int y = 0; y < l.frame.height(); ++y) {
        const int from_north =
            std::min(nrows - 1,
                     static_cast<int>(((2 * y + 1) * static_cast<long>(l.den) - 1) / (2 * l.num)));
        rows[y] = nrows - 1 - from_north;
    }
    return rows;
}

namespace {

// The largest whole number of pixels a cell that fits the room, or else the
// smallest whole number of cells a pixel.
void fit_cells(int cols, int rows, int room_x, int room_y, map_layout& l) {
    const int fit = std::min(room_x / cols, room_y / rows);
    if (fit >= 1) {
        l.num = fit;
        l.den = 1;
    } else {
        l.num = 1;
        l.den = std::max((cols + room_x - 1) / room_x, (rows + room_y - 1) / room_y);
    }
}

// The frame at the page's left margin, the legend panel right of it and the
// caption below, all at unit; the cells' scale (num / den) already chosen
// unless refit.
void place_parts(const prepared_map& map, int cols, int rows, int width, bool refit,
                 map_layout& l) {
    l.width = width;
    const double u = l.unit;
    const int left = static_cast<int>(std::lround(110 * u));
    const int right = static_cast<int>(std::lround(340 * u));
    const int top = static_cast<int>(std::lround(80 * u));
    const int room_x = std::max(1, width - left - right);
    const int room_y = std::max(1, 2 * width);
    if (refit) fit_cells(cols, rows, room_x, room_y, l);
    const int frame_w = (cols * l.num + l.den - 1) / l.den;
    const int frame_h = (rows * l.num + l.den - 1) / l.den;
    l.frame = QRect(left + (room_x - frame_w) / 2, top, frame_w, frame_h);

    double panel_h = 620 * u;
    l.panel = QRectF(l.frame.right() + 1 + 40 * u, top, right - 60 * u, panel_h);
    // Classes make the legend as long as their number: a page taller than
    // the panel's usual room holds them, the north arrow and the scale bar.
    if (map.scale.type == value_scale::kind::classed && map.valid_cells > 0) {
        const double needed = panel_content_bottom(map, l) + 10 * u - top;
        if (needed > panel_h) {
            panel_h = needed;
            l.panel.setHeight(panel_h);
        }
    }
    const double below = top + std::max<double>(frame_h, panel_h) + 50 * u;
    const double caption_h = (static_cast<double>(map.caption.size()) * 22 + 10) * u;
    l.caption = QRectF(left, below, width - left - 20 * u, caption_h);
    l.height = static_cast<int>(std::ceil(below + caption_h + 10 * u));
}

}  // namespace

map_layout layout_map(const prepared_map& map, int width, int automatic_side) {
    map_layout l;
    const int cols = std::max(1, map.header.ncols);
    const int rows = std::max(1, map.header.nrows);
    if (width <= 0) {
        // Automatic: about automatic_side pixels for the grid's longer side,
        // text at its base size.
        const int side = std::max(1, automatic_side);
        fit_cells(cols, rows, side, side, l);
        const int frame_w = (cols * l.num + l.den - 1) / l.den;
        width = std::max(1000, frame_w + 450);
        l.unit = 1;
    } else {
        l.unit = width / base_width;
    }
    place_parts(map, cols, rows, width, true, l);
    return l;
}

map_layout layout_map_at_unit(const prepared_map& map, double unit) {
    map_layout l;
    const int cols = std::max(1, map.header.ncols);
    const int rows = std::max(1, map.header.nrows);
    fit_cells(cols, rows, automatic_map_side, automatic_map_side, l);
    l.unit = unit;
    // Room for the frame and the margins, no wider: the cells keep their
    // scale and the frame sits at the left margin whatever the unit.
    const int frame_w = (cols * l.num + l.den - 1) / l.den;
    const int margins =
        static_cast<int>(std::lround(110 * unit)) + static_cast<int>(std::lround(340 * unit));
    place_parts(map, cols, rows, frame_w + margins, false, l);
    return l;
}

std::string world_file_text(const map_layout& l, const grid_header& h) {
    const double px = h.dx * l.den / l.num;
    const double py = h.dy * l.den / l.num;
    const double west = h.xmin - h.dx / 2;
    const double north = h.ymax + h.dy / 2;
    const double x0 = west + (0.5 - l.frame.x()) * px;
    const double y0 = north - (0.5 - l.frame.y()) * py;
    return exact(px) + "\n0\n0\n" + exact(-py) + "\n" + exact(x0) + "\n" + exact(y0) + "\n";
}

}  // namespace velmora
