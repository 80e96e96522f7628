/*
 * Draws a validation summary into an in-memory image of two panels and encodes it as PNG, which
 * the writing function then puts in place of the file. Each panel has its own axes, and the frame,
 * curves, best-slope mark and legend are all placed through them, so they stay aligned. Later
 * strokes cover earlier ones.
 */
#include "maps/validation_plot.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "maps/png_encoding.h"
#include "project/text_file.h"

namespace velmora {

namespace {

const QColor roc_colour(68, 1, 84);     // the dark end of the maps' ramp
const QColor tss_colour(33, 145, 140);  // its middle
const QColor hit_colour(230, 120, 20);  // orange, dashed over the TSS where they meet
const QColor best_colour(200, 30, 30);

QString number(double v, int decimals) { return QString::number(v, 'f', decimals); }

// A plot area inside a panel, with the mapping from data to pixels.
struct axes {
    QRectF area;
    double x0, x1, y0, y1;
    // Pixel rows grow downwards, so y is measured up from the bottom edge. In an area 490 by 400
    // with its corner at (80, 50) and both ranges 0 to 1, the point (0.5, 0.5) lands on (325,
    // 250). Neither range may be empty, since its length is the divisor.
    QPointF at(double x, double y) const {
        return {area.left() + (x - x0) / (x1 - x0) * area.width(),
                area.bottom() - (y - y0) / (y1 - y0) * area.height()};
    }
};

// The labels lie outside the area, so the caller leaves room for them: 66 pixels on the left, 30
// above and 46 below. x_ticks counts intervals, not marks, and must be at least 1. The font is
// left at 13 pixels, not bold, for the texts drawn afterwards.
void draw_frame(QPainter& p, const axes& a, const QString& title, const QString& x_label,
                const QString& y_label, int x_ticks, int x_decimals) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(a.area);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i <= x_ticks; ++i) {
        const double x = a.x0 + (a.x1 - a.x0) * i / x_ticks;
        const QPointF bottom = a.at(x, a.y0);
        p.drawLine(bottom, bottom + QPointF(0, 5));
        p.drawText(QRectF(bottom.x() - 30, bottom.y() + 6, 60, 18), Qt::AlignCenter,
                   number(x, x_decimals));
    }
    for (int i = 0; i <= 5; ++i) {
        const double y = a.y0 + (a.y1 - a.y0) * i / 5;
        const QPointF left = a.at(a.x0, y);
        p.drawLine(left, left - QPointF(5, 0));
        p.drawText(QRectF(left.x() - 48, left.y() - 9, 40, 18), Qt::AlignRight | Qt::AlignVCenter,
                   number(y, 1));
    }
    p.drawText(QRectF(a.area.left(), a.area.bottom() + 26, a.area.width(), 20), Qt::AlignCenter,
               x_label);
    // The label is drawn around the origin after moving and turning there, so its width runs along
    // the area's height; restore brings the coordinates back for the title.
    p.save();
    p.translate(a.area.left() - 56, a.area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-a.area.height() / 2, -10, a.area.height(), 20), Qt::AlignCenter, y_label);
    p.restore();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(a.area.left(), a.area.top() - 30, a.area.width(), 24), Qt::AlignCenter,
               title);
    font.setBold(false);
    font.setPixelSize(13);
    p.setFont(font);
}

void draw_curve(QPainter& p, const axes& a, const std::vector<QPointF>& points, const QColor& c,
                bool dots, Qt::PenStyle style = Qt::SolidLine) {
    if (points.empty()) return;
    QPainterPath path(a.at(points[0].x(), points[0].y()));
    for (const QPointF& q : points) path.lineTo(a.at(q.x(), q.y()));
    p.setPen(QPen(c, 2.5, style));
    // A brush still set would fill the shape that the open curve encloses.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (!dots) return;
    p.setBrush(c);
    p.setPen(QPen(Qt::black, 0.5));
    for (const QPointF& q : points) p.drawEllipse(a.at(q.x(), q.y()), 3.0, 3.0);
}

void draw_legend(QPainter& p, QPointF at, const std::vector<std::pair<QString, QColor>>& items) {
    for (const auto& [text, colour] : items) {
        p.setPen(QPen(colour, 3, colour == hit_colour ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(at, at + QPointF(24, 0));
        p.setPen(Qt::black);
        p.drawText(QRectF(at.x() + 30, at.y() - 9, 220, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
        at += QPointF(0, 20);
    }
}

}  // namespace

QByteArray validation_plot_png(const validation_summary& s, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in this inner block so that it has finished with the image before the
        // encoding.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const double panel = width / 2.0;
        // At the default 1200 by 520 a panel is 600 wide and its area 490 by 400, which leaves 80
        // pixels on the left, 30 on the right, 50 above and 70 below.
        const QRectF inner(80, 50, panel - 110, height - 120);

        // ROC: (0,0), the slopes from steep to gentle, (1,1).
        const axes roc{inner, 0, 1, 0, 1};
        draw_frame(p, roc, "ROC curve (area " + number(s.auc, 3) + ")", "false-alarm rate",
                   "hit rate", 5, 1);
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawLine(roc.at(0, 0), roc.at(1, 1));
        std::vector<QPointF> curve{{0, 0}};
        for (auto it = s.rows.rbegin(); it != s.rows.rend(); ++it)
            curve.emplace_back(it->false_alarm_rate, it->hit_rate);
        // The two corners are added by hand, so the curve spans the whole diagram even without
        // rows.
        curve.emplace_back(1, 1);
        draw_curve(p, roc, curve, roc_colour, true);
        if (!s.rows.empty()) {
            const validation_row& b = s.rows[s.best];
            p.setPen(QPen(best_colour, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(roc.at(b.false_alarm_rate, b.hit_rate), 7.0, 7.0);
        }

        // TSS and hit rate over the slope.
        const double first = s.rows.empty() ? 0 : s.rows.front().slope;
        double last = s.rows.empty() ? 1 : s.rows.back().slope;
        // A single slope of 30 would give an empty range and a division by zero in the mapping;
        // the axis then runs from 30 to 31.
        if (!(last > first)) last = first + 1;
        const axes by_slope{inner.translated(panel, 0), first, last, 0, 1};
        draw_frame(p, by_slope, "Skill over the cone slope", "cone slope [°]", "rate, TSS", 5, 1);
        std::vector<QPointF> tss, hit;
        for (const validation_row& r : s.rows) {
            // A negative TSS would fall below the axis, so the curve is held at 0; the label of
            // the best slope still prints the value as it is.
            tss.emplace_back(r.slope, std::max(0.0, r.tss));
            hit.emplace_back(r.slope, r.hit_rate);
        }
        draw_curve(p, by_slope, tss, tss_colour, false);
        draw_curve(p, by_slope, hit, hit_colour, false, Qt::DashLine);
        if (!s.rows.empty()) {
            const validation_row& b = s.rows[s.best];
            p.setPen(QPen(best_colour, 2, Qt::DashLine));
            p.drawLine(by_slope.at(b.slope, 0), by_slope.at(b.slope, 1));
            p.setPen(best_colour);
            const QPointF top = by_slope.at(b.slope, 1);
            p.drawText(QRectF(top.x() + 4, top.y() + 4, 160, 18), Qt::AlignLeft,
                       "best " + QString::number(b.slope) + "° (TSS " + number(b.tss, 2) + ")");
        }
        draw_legend(p, by_slope.at(first, 0) + QPointF(12, -48),
                    {{"hit rate", hit_colour}, {"TSS", tss_colour}});
    }
    return png_bytes(image);
}

std::string write_validation_plot(const validation_summary& s, const std::string& path) {
    const QByteArray png = validation_plot_png(s);
    // Returning here leaves a file already at path untouched.
    if (png.isEmpty()) return "The plot " + path + " could not be drawn";
    if (const auto failure = replace_text_file(path, std::string_view(png.constData(), png.size())))
        return "The plot " + path + " could not be written: " + *failure;
    return {};
}

}  // namespace velmora
