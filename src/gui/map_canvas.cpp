#include "gui/map_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "maps/map_painter.h"

namespace velmora {

namespace {
// The page's unit at a zoom: text, lines and margins the same size on the
// screen at every zoom, until a glyph would come down to a page pixel or two
// (zoomed far into the cells), where they grow with the cells again.
double unit_at(double zoom) { return std::max(1 / zoom, 1.0 / 8); }
}  // namespace

map_canvas::map_canvas(prepared_map map, QWidget* parent)
    : QWidget(parent), map_(std::move(map)), layout_(layout_map_at_unit(map_, unit_at(zoom_))) {
    setObjectName(QStringLiteral("map_canvas"));
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void map_canvas::set_map(prepared_map map) {
    map_ = std::move(map);
    if (follows_window_)
        fit();
    else
        set_zoom(zoom_, QPointF(width() / 2.0, height() / 2.0));
}

void map_canvas::set_zoom(double zoom, QPointF about) {
    // The page's parts move as the unit changes; the cell under about stays.
    const QPointF in_frame = page_at(about) - QPointF(layout_.frame.topLeft());
    zoom_ = zoom;
    layout_ = layout_map_at_unit(map_, unit_at(zoom_));
    offset_ = about - (QPointF(layout_.frame.topLeft()) + in_frame) * zoom_;
    update();
}

QPointF map_canvas::page_at(QPointF widget) const { return (widget - offset_) / zoom_; }

QPointF map_canvas::widget_at(QPointF page) const { return page * zoom_ + offset_; }

void map_canvas::zoom_by(double factor, QPointF about) {
    follows_window_ = false;
    set_zoom(std::clamp(zoom_ * factor, 0.02, 64.0), about);
}

void map_canvas::fit() {
    if (width() <= 0 || height() <= 0) return;
    // Beside and around the cells the page takes the same screen pixels at
    // every zoom (at unit 1 a page pixel is a screen pixel); the cells get
    // the rest. A legend taller than the window runs below it.
    const map_layout at_one = layout_map_at_unit(map_, 1);
    const double beside = at_one.width - at_one.frame.width();
    const double around =
        at_one.height - std::max<double>(at_one.frame.height(), at_one.panel.height());
    zoom_ = std::clamp(std::min((width() - beside) / at_one.frame.width(),
                                (height() - around) / at_one.frame.height()),
                       0.02, 64.0);
    layout_ = layout_map_at_unit(map_, unit_at(zoom_));
    offset_ = QPointF((width() - layout_.width * zoom_) / 2,
                      std::max(0.0, (height() - layout_.height * zoom_) / 2));
    follows_window_ = true;
    update();
}

void map_canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xd0, 0xd0, 0xd0));
    p.translate(offset_);
    p.scale(zoom_, zoom_);
    // The page is white; the cells without a value show it through.
    p.fillRect(QRectF(layout_.frame), Qt::white);
    paint_map(p, map_, layout_, raster_mode::cells);
}

void map_canvas::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) zoom_by(std::pow(1.25, steps), event->position());
    event->accept();
}

void map_canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        drag_from_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void map_canvas::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        offset_ += event->position() - drag_from_;
        follows_window_ = false;
        drag_from_ = event->position();
        update();
    }
    emit pointer_on_page(page_at(event->position()));
}

void map_canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        unsetCursor();
    }
}

void map_canvas::resizeEvent(QResizeEvent*) {
    // The whole map follows the window's size until it is zoomed or moved.
    if (follows_window_) fit();
}

}  // namespace velmora
