/*
 * Draws a prepared map onto a page through a QPainter. paint_map runs the steps in turn:
 * map_raster colours the cells, the outlines and the frame's line follow, and the position
 * answered by paint_legend places the north arrow and the scale bar below it. panel_content_bottom
 * runs the same paint_legend on a scratch image to measure that column. The helpers share the
 * painter's pen, brush and font and often leave them changed, so what a step finds set depends on
 * the steps before it. Sizes are multiples of the layout's unit.
 */
#include "maps/map_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "grids/number_text.h"
#include "maps/map_numbers.h"

namespace velmora {

namespace {

// Sizes are in pixels rather than points, so text keeps its proportion to the page whatever the
// device's resolution. The size is rounded and held at 1 or more, because Qt refuses a pixel size
// of zero or less.
QFont font_of(double pixels, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

QColor qcolour(map_colour c) { return QColor(c.red, c.green, c.blue); }

// The title at its size while it fits the page beside its left margin; a
// longer one (a project's comment) smaller, down to the caption's size, and
// then cut with an ellipsis rather than run off the page.
void paint_title(QPainter& p, const prepared_map& m, const map_layout& l) {
    const double u = l.unit;
    const QString title = QString::fromStdString(m.title);
    const double room = l.width - l.frame.x() - 20 * u;
    double size = 24 * u;
    p.setFont(font_of(size, true));
    // Goes down one unit at a time from 24 and measures again with each new font. elidedText then
    // leaves a title that fits unchanged.
    while (size > 13 * u && QFontMetricsF(p.font()).horizontalAdvance(title) > room) {
        size -= u;
        p.setFont(font_of(size, true));
    }
    p.drawText(QPointF(l.frame.x(), 45 * u),
               QFontMetricsF(p.font()).elidedText(title, Qt::ElideRight, room));
}

QString text(const std::string& s) { return QString::fromStdString(s); }

// The edges between source and other cells, as one path in page pixels.
QPainterPath source_outline(const prepared_map& m, const map_layout& l) {
    QPainterPath path;
    // Cells under the frame's pixels are a pixel each.
    const int rows = m.source.rows();
    const int cols = m.source.cols();
    // Page pixels a cell: num 3 and den 2 make a cell 1.5 pixels wide.
    const double step = m.on_pixels ? 1.0 : static_cast<double>(l.num) / l.den;
    // Answers false outside the grid, so a source cell on the grid's border gets its outer edge
    // without a special case.
    auto is_source = [&](int r, int c) {
        return r >= 0 && r < rows && c >= 0 && c < cols && m.source(r, c) != 0;
    };
    // Horizontal edges: below the northern row n (from the top), runs merged.
    for (int n = 0; n <= rows; ++n) {
        // Grid rows count from the south, n from the north. With three rows and a source in row 0,
        // edges appear at n = 2 (between rows 1 and 0) and at n = 3 (between row 0 and the
        // outside).
        const int above = rows - n;  // grid row north of the edge
        const int below = rows - 1 - n;
        int start = -1;
        // Goes one column past the last, where edge is false, so that a run reaching the border is
        // still closed and drawn.
        for (int c = 0; c <= cols; ++c) {
            const bool edge = c < cols && is_source(above, c) != is_source(below, c);
            if (edge && start < 0) start = c;
            if (!edge && start >= 0) {
                const double y = l.frame.y() + n * step;
                path.moveTo(l.frame.x() + start * step, y);
                path.lineTo(l.frame.x() + c * step, y);
                start = -1;
            }
        }
    }
    // The vertical edges in the same way: line c has column c - 1 on its west and c on its east,
    // and the runs go down the page.
    for (int c = 0; c <= cols; ++c) {
        int start = -1;
        for (int n = 0; n <= rows; ++n) {
            const int r = rows - 1 - n;
            const bool edge = n < rows && is_source(r, c - 1) != is_source(r, c);
            if (edge && start < 0) start = n;
            if (!edge && start >= 0) {
                const double x = l.frame.x() + c * step;
                path.moveTo(x, l.frame.y() + start * step);
                path.lineTo(x, l.frame.y() + n * step);
                start = -1;
            }
        }
    }
    return path;
}

// Marks round coordinates along the south and west sides of the frame. xmin and ymin are taken as
// cell centres, so the outer edges lie half a cell further out: xmin 5 with dx 10 puts west at 0.
void paint_ticks(QPainter& p, const prepared_map& m, const map_layout& l) {
    const grid_header& h = m.header;
    const double u = l.unit;
    const double west = h.xmin - h.dx / 2;
    const double east = west + h.ncols * h.dx;
    const double south = h.ymin - h.dy / 2;
    const double north = south + h.nrows * h.dy;
    // Map units a page pixel, the inverse of num / den pixels a cell: dx 10 with num 2 and den 1
    // gives 5, so a tick 500 units from west stands 100 pixels into the frame.
    const double per_pixel_x = h.dx * l.den / l.num;
    const double per_pixel_y = h.dy * l.den / l.num;
    p.setFont(font_of(13 * u));
    p.setPen(QPen(Qt::black, std::max(1.0, u)));
    const QFontMetricsF fm(p.font());
    const double tick = 7 * u;
    // Must stay the same as the line width in paint_map, since the ticks start where that line is
    // taken to end.
    const double edge = std::max(1.0, std::round(u));  // the frame line's width
    for (const double x : nice_ticks(west, east, 6)) {
        const double px = l.frame.x() + (x - west) / per_pixel_x;
        p.drawLine(QPointF(px, l.frame.bottom() + 1 + edge),
                   QPointF(px, l.frame.bottom() + 1 + edge + tick));
        const QString label = text(coordinate_text(x));
        p.drawText(QPointF(px - fm.horizontalAdvance(label) / 2,
                           l.frame.bottom() + tick + fm.ascent() + 3 * u),
                   label);
    }
    for (const double y : nice_ticks(south, north, 6)) {
        // Measured from north, because page positions grow downward while the coordinate grows
        // upward.
        const double py = l.frame.y() + (north - y) / per_pixel_y;
        p.drawLine(QPointF(l.frame.x() - edge - tick, py), QPointF(l.frame.x() - edge, py));
        const QString label = text(coordinate_text(y));
        p.drawText(QPointF(l.frame.x() - tick - 4 * u - fm.horizontalAdvance(label),
                           py + fm.ascent() / 2 - 1),
                   label);
    }
}

// Draws text wrapped in the width; answers the height used.
double paint_wrapped(QPainter& p, const QRectF& room, const QString& s, const QFont& font) {
    // Set before measuring, as boundingRect uses the painter's current font. It stays set for the
    // caller.
    p.setFont(font);
    const QRectF used = p.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, s);
    p.drawText(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, s);
    return used.height();
}

// The intensity x frequency matrix under the classes: a row per intensity,
// a column per return period, each box in its class's colour. Answers the
// height reached.
double paint_matrix(QPainter& p, const hazard_matrix& matrix, const QRectF& panel, double y,
                    double u) {
    const QFont small = font_of(10 * u);
    // Stays on the painter afterwards; paint_legend puts its own label font back after the call.
    p.setFont(small);
    const QFontMetricsF fm(small);
    p.drawText(QPointF(panel.left(), y + fm.ascent()),
               QStringLiteral("Intensity \u00d7 return period [years]"));
    y += fm.height() + 4 * u;
    // The widest intensity name decides where the boxes begin, so that each name clears the first
    // column.
    double label_width = 0;
    for (std::size_t k = 0; k < matrix.intensities.size(); ++k)
        label_width = std::max(label_width, fm.horizontalAdvance(text(matrix.intensities[k])));
    const double left = panel.left() + label_width + 6 * u;
    // Boxes narrow when many periods share the panel: 200 units of room for 8 periods gives 25
    // each instead of 34. The 1 avoids a division by zero when there are no periods.
    const double box_w =
        std::min(34 * u, (panel.right() - left) / std::max<std::size_t>(1, matrix.periods.size()));
    const double box_h = 16 * u;
    double from = 1;
    for (std::size_t j = 0; j < matrix.periods.size(); ++j) {
        const double t = matrix.periods[j];
        // An infinite period is headed by the one before it: 30, 100 and infinity end in ">100".
        // If the first is infinite, the bound is the starting 1.
        const std::string head = std::isinf(t) ? ">" + short_form(from) : short_form(t);
        p.drawText(QRectF(left + j * box_w, y, box_w, fm.height()), Qt::AlignCenter, text(head));
        from = t;
    }
    y += fm.height() + 2 * u;
    // The rows follow boxes but take their names from intensities, which therefore needs at least
    // as many entries.
    for (std::size_t k = 0; k < matrix.boxes.size(); ++k) {
        p.drawText(QPointF(panel.left(), y + box_h / 2 + fm.ascent() / 2 - 1),
                   text(matrix.intensities[k]));
        for (std::size_t j = 0; j < matrix.boxes[k].size(); ++j) {
            const class_colour& c = colour_of(matrix.boxes[k][j]);
            const QRectF cell(left + j * box_w, y, box_w, box_h);
            p.fillRect(cell, QColor(c.red, c.green, c.blue));
            p.drawRect(cell);
        }
        y += box_h;
    }
    return y + 8 * u;
}

// Writes down the panel with y as the next free position and answers where it ends. One branch
// draws the scale, then come the entries for sources and hillshade if the map has them. Swatches
// are filled first and outlined with drawRect afterwards, so the painter has to arrive without a
// brush, which would cover their colours.
double paint_legend(QPainter& p, const prepared_map& m, const map_layout& l) {
    const double u = l.unit;
    const QRectF& panel = l.panel;
    double y = panel.top();
    p.setPen(Qt::black);
    y += paint_wrapped(p, QRectF(panel.left(), y, panel.width(), 80 * u),
                       text(quantity_heading(m.quantity)), font_of(16 * u, true));
    y += 10 * u;
    const QFont label_font = font_of(13 * u);
    p.setFont(label_font);
    const QFontMetricsF fm(label_font);
    const double box = 22 * u;
    const value_scale& s = m.scale;
    // Tested before the scale's type, so that with no valid cell neither breaks, palette nor range
    // is read.
    if (m.valid_cells == 0) {
        p.drawText(QPointF(panel.left(), y + fm.ascent()), QStringLiteral("No cell reached"));
        y += fm.height() + 8 * u;
    } else if (s.type == value_scale::kind::single) {
        p.fillRect(QRectF(panel.left(), y, box * 1.6, box), qcolour(s.single));
        // A baseline half an ascent below the swatch's middle roughly centres the text on it; the
        // other entries use the same offset.
        p.drawText(QPointF(panel.left() + box * 2, y + box / 2 + fm.ascent() / 2 - 1),
                   QStringLiteral("Reached by at least one block"));
        y += box + 8 * u;
    } else if (s.type == value_scale::kind::palette) {
        for (const palette_entry& e : s.palette) {
            p.fillRect(QRectF(panel.left(), y, box * 1.6, box), qcolour(e.colour));
            p.drawRect(QRectF(panel.left(), y, box * 1.6, box));
            p.drawText(QPointF(panel.left() + box * 2, y + box / 2 + fm.ascent() / 2 - 1),
                       text(e.label));
            y += box + 4 * u;
        }
        y += 4 * u;
        if (m.matrix) {
            y = paint_matrix(p, *m.matrix, panel, y, u);
            p.setFont(label_font);
        }
    } else if (s.type == value_scale::kind::classed) {
        // Class k lies between breaks[k - 1] and breaks[k], so there must be one break fewer than
        // classes, and at least one. The highest class comes first: breaks 10, 50 and 200 read
        // "200 and above", "50 to 200", "10 to 50", "below 10", without decimals as their span is
        // 190.
        const int n = s.class_count();
        const int decimals = label_decimals(s.breaks.front(), s.breaks.back());
        for (int k = n - 1; k >= 0; --k) {
            std::string label;
            if (k == 0)
                label = "below " + value_text(s.breaks[0], decimals);
            else if (k == n - 1)
                label = value_text(s.breaks[k - 1], decimals) + " and above";
            else
                label = value_text(s.breaks[k - 1], decimals) + " to " +
                        value_text(s.breaks[k], decimals);
            p.fillRect(QRectF(panel.left(), y, box * 1.6, box), qcolour(s.class_colour(k)));
            p.drawText(QPointF(panel.left() + box * 2, y + box / 2 + fm.ascent() / 2 - 1),
                       text(label));
            y += box + 4 * u;
        }
        y += 4 * u;
        p.drawText(QPointF(panel.left(), y + fm.ascent()),
                   text("Range " + value_text(m.valid_min, decimals) + " to " +
                        value_text(m.valid_max, decimals)));
        y += fm.height() + 8 * u;
    } else {
        // A vertical bar, the highest value at the top, labelled at the
        // valid minimum, the maximum and round values between.
        const double bar_h = 260 * u;
        const double bar_w = 28 * u;
        // Starts half a line down, because the label of the maximum is centred on the bar's top
        // edge and would otherwise reach into the text above.
        const QRectF bar(panel.left(), y + fm.height() / 2, bar_w, bar_h);
        // Strips at most one unit high, each coloured at its middle: of 260 strips the first takes
        // t = 0.998 and the last 0.002. Each is drawn half a unit taller than its share to close
        // gaps, and the next one paints over the surplus.
        const int steps = static_cast<int>(std::ceil(bar_h));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < steps; ++i) {
            const double t = 1.0 - (i + 0.5) / steps;
            p.fillRect(
                QRectF(bar.left(), bar.top() + i * bar_h / steps, bar_w, bar_h / steps + 0.5),
                qcolour(s.ramp.at(t)));
        }
        p.restore();
        p.setPen(QPen(Qt::black, std::max(1.0, 0.8 * u)));
        p.drawRect(bar);
        const int decimals = label_decimals(s.low, s.high);
        auto label_at = [&](double v, bool bold) {
            // With equal ends there is no range to divide by, so both labels land at the middle of
            // the bar.
            const double t = s.high > s.low ? (v - s.low) / (s.high - s.low) : 0.5;
            const double py = bar.bottom() - t * bar_h;
            p.drawLine(QPointF(bar.right(), py), QPointF(bar.right() + 6 * u, py));
            p.setFont(font_of(13 * u, bold));
            p.drawText(QPointF(bar.right() + 10 * u, py + fm.ascent() / 2 - 1),
                       text(value_text(v, decimals)));
        };
        label_at(s.high, true);
        label_at(s.low, true);
        if (s.high > s.low)
            for (const double v : nice_ticks(s.low, s.high, 5)) {
                // Drops round values within 8 percent of either end, where they would crowd the
                // bold labels. From 0 to 100 the ticks are 20 apart, and 20, 40, 60 and 80 remain.
                const double gap = (s.high - s.low) * 0.08;
                if (v - s.low > gap && s.high - v > gap) label_at(v, false);
            }
        p.setFont(label_font);
        // The added line height clears the lower half of the minimum's label.
        y = bar.bottom() + fm.height();
    }
    if (m.has_sources) {
        p.setPen(QPen(QColor(20, 20, 20), std::max(1.0, 1.5 * u)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(panel.left(), y, box * 1.6, box));
        p.drawText(QPointF(panel.left() + box * 2, y + box / 2 + fm.ascent() / 2 - 1),
                   QStringLiteral("Source cells (outlined)"));
        y += box + 8 * u;
    }
    // The four directions are fixed text here while the altitude comes from m.sun, so a change to
    // the suns used for shading has to be repeated in this sentence.
    if (m.has_shade) {
        p.setPen(Qt::black);
        y += paint_wrapped(
            p, QRectF(panel.left(), y, panel.width(), 60 * u),
            text(m.sun.multidirectional
                     ? "Multi-directional hillshade of the DEM, suns at 225\u00b0, "
                       "270\u00b0, 315\u00b0 and 360\u00b0 / " +
                           value_text(m.sun.altitude, 0) + "\u00b0"
                     : "Hillshade of the DEM, sun at " + value_text(m.sun.azimuth, 0) +
                           "\u00b0 / " + value_text(m.sun.altitude, 0) + "\u00b0"),
            label_font);
        y += 8 * u;
    }
    return y;
}

// Below the legend: the north arrow, then the scale bar, at these distances
// (layout units) from the legend's end.
constexpr double arrow_below_legend = 20;
// Counted from the legend's end too, not from the arrow: the bar starts 110 units below the
// arrow's top, past the 60 units of the arrow and the letter under it.
constexpr double bar_below_legend = 130;

void paint_north_arrow(QPainter& p, const map_layout& l, double top) {
    const double u = l.unit;
    const double cx = l.panel.left() + 30 * u;
    const double h = 60 * u;
    const double w = 22 * u;
    // The halves share the centre line and a notch at 78 percent of the height, which gives the
    // arrow its swallowtail.
    QPolygonF left_half(
        {QPointF(cx, top), QPointF(cx - w / 2, top + h), QPointF(cx, top + h * 0.78)});
    QPolygonF right_half(
        {QPointF(cx, top), QPointF(cx + w / 2, top + h), QPointF(cx, top + h * 0.78)});
    p.setPen(QPen(Qt::black, std::max(1.0, u)));
    p.setBrush(Qt::black);
    p.drawPolygon(left_half);
    p.setBrush(Qt::white);
    p.drawPolygon(right_half);
    p.setFont(font_of(18 * u, true));
    const QFontMetricsF fm(p.font());
    p.drawText(
        QPointF(cx - fm.horizontalAdvance(QStringLiteral("N")) / 2, top + h + fm.ascent() + 2 * u),
        QStringLiteral("N"));
}

// Looks for the longest round distance that fits the panel less 40 units, which leaves space for
// the label centred on the bar's end. At 2 metres a pixel, 260 pixels of room hold 520 m, so the
// bar stands for 500 m and is 250 pixels long.
void paint_scale_bar(QPainter& p, const prepared_map& m, const map_layout& l, double top) {
    const double u = l.unit;
    const double metres_per_pixel = m.header.dx * l.den / l.num;
    const double room = l.panel.width() - 40 * u;
    const double length = nice_length_below(room * metres_per_pixel);
    // A length of 0 comes back when the room is not positive or not finite; the bar is then left
    // out.
    if (!(length > 0)) return;
    const double w = length / metres_per_pixel;
    const double x = l.panel.left();
    const double h = 8 * u;
    p.setPen(QPen(Qt::black, std::max(1.0, 0.8 * u)));
    // The north arrow leaves a white brush behind, with which drawRect would paint over the black
    // quarters.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        const QRectF part(x + i * w / 4, top, w / 4, h);
        p.fillRect(part, i % 2 == 0 ? Qt::black : Qt::white);
        p.drawRect(part);
    }
    p.setFont(font_of(13 * u));
    const QFontMetricsF fm(p.font());
    const QString zero = QStringLiteral("0");
    const QString end = text(distance_text(length));
    p.drawText(QPointF(x - fm.horizontalAdvance(zero) / 2, top + h + fm.ascent() + 3 * u), zero);
    p.drawText(QPointF(x + w - fm.horizontalAdvance(end) / 2, top + h + fm.ascent() + 3 * u), end);
}

}  // namespace

// Builds the image either from the cells themselves, for the caller to place or stretch, or at the
// frame's size by looking up the cell behind each pixel. The format has an alpha channel, so cells
// can stay see-through.
QImage map_raster(const prepared_map& m, const map_layout& l, raster_mode mode) {
    if (mode == raster_mode::cells || m.on_pixels) {
        // The grids' own cells, one image pixel each: every cell, or those
        // under the frame's pixels already.
        const int rows = m.values.rows();
        const int cols = m.values.cols();
        QImage image(cols, rows, QImage::Format_ARGB32);
        for (int n = 0; n < rows; ++n) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(n));
            for (int c = 0; c < cols; ++c) line[c] = m.argb_at(rows - 1 - n, c);
        }
        return image;
    }
    QImage image(l.frame.width(), l.frame.height(), QImage::Format_ARGB32);
    // The grid column and row behind each frame pixel, worked out once instead of for each cell
    // read. row_of is used as a grid row directly, so no turn from north to south follows.
    const std::vector<int> col_of = frame_pixel_columns(l, m.header.ncols);
    const std::vector<int> row_of = frame_pixel_rows(l, m.header.nrows);
    for (int y = 0; y < l.frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < l.frame.width(); ++x) line[x] = m.argb_at(row_of[y], col_of[x]);
    }
    return image;
}

// Uses the panel's position and width but not its height, so the answer can serve to choose that
// height. The numbers added at the end repeat the bar height, gap and font size in paint_scale_bar
// and must change with them. The room is counted even if the bar itself is left out.
double panel_content_bottom(const prepared_map& m, const map_layout& l) {
    // The legend drawn where nothing is kept, for the height it takes.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    // Declared after the image so that it is destroyed first; a QPainter has to finish before its
    // device goes.
    QPainter p(&scratch);
    const double u = l.unit;
    const double after_legend = paint_legend(p, m, l);
    // The scale bar's blocks (8 units), a gap of 3 and its labels.
    return after_legend + bar_below_legend * u + 11 * u + QFontMetricsF(font_of(13 * u)).height();
}

// The order matters: the raster comes before the outlines that lie on it, and the legend before
// the arrow and the scale bar, which hang from its end. The painter is left with antialiasing on
// and with its pen, brush and font changed.
void paint_map(QPainter& p, const prepared_map& m, const map_layout& l, raster_mode mode) {
    const double u = l.unit;
    // White page, the frame left clear so that empty cells stay transparent.
    QPainterPath page;
    page.addRect(QRectF(0, 0, l.width, l.height));
    QPainterPath hole;
    hole.addRect(QRectF(l.frame));
    p.fillPath(page.subtracted(hole), Qt::white);

    const QImage raster = map_raster(m, l, mode);
    // Nothing is scaled here, so the raster must have the frame's size. With on_pixels that rests
    // on the grid having one cell for each frame pixel.
    if (mode == raster_mode::page_pixels) {
        p.drawImage(l.frame.topLeft(), raster);
    } else {
        p.save();
        // Smoothing would blend neighbouring cells into colours that the legend does not show. The
        // save and restore keep both hints to this one image.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A PDF embeds the cells losslessly (Flate) rather than as JPEG, whose
        // blurred colours would no longer match the legend.
        p.setRenderHint(QPainter::LosslessImageRendering, true);
        p.drawImage(QRectF(l.frame), raster);
        p.restore();
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    if (m.has_sources) {
        p.setPen(QPen(QColor(20, 20, 20, 220), std::max(1.0, 1.2 * u)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(source_outline(m, l));
    }
    // The frame's line lies outside its cells.
    const double t = std::max(1.0, std::round(u));
    const QRectF f(l.frame);
    p.fillRect(QRectF(f.left() - t, f.top() - t, f.width() + 2 * t, t), Qt::black);
    p.fillRect(QRectF(f.left() - t, f.bottom() + 1, f.width() + 2 * t, t), Qt::black);
    p.fillRect(QRectF(f.left() - t, f.top(), t, f.height()), Qt::black);
    p.fillRect(QRectF(f.right() + 1, f.top(), t, f.height()), Qt::black);
    paint_ticks(p, m, l);

    p.setPen(Qt::black);
    paint_title(p, m, l);

    const double after_legend = paint_legend(p, m, l);
    paint_north_arrow(p, l, after_legend + arrow_below_legend * u);
    paint_scale_bar(p, m, l, after_legend + bar_below_legend * u);

    p.setPen(Qt::black);
    p.setFont(font_of(13 * u));
    const QFontMetricsF fm(p.font());
    // drawText takes a baseline, so the first line sits one ascent below the caption's top. Lines
    // are neither wrapped nor cut; a long one runs on past the caption's width.
    double y = l.caption.top() + fm.ascent();
    for (const std::string& line : m.caption) {
        p.drawText(QPointF(l.caption.left(), y), text(line));
        y += 22 * u;
    }
}

}  // namespace velmora
