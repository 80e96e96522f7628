#include "gui/map_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "maps/map_painter.h"

namespace velmora {

map_canvas::map_canvas(prepared_map map, QWidget* parent)
    : QWidget(parent), map_(std::move(map)), layout_(layout_map(map_, 0)) {
    setObjectName(QStringLiteral("map_canvas"));
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void map_canvas::set_map(prepared_map map) {
    map_ = std::move(map);
    layout_ = layout_map(map_, 0);
    update();
}

QPointF map_canvas::page_at(QPointF widget) const { return (widget - offset_) / zoom_; }

QPointF map_canvas::widget_at(QPointF page) const { return page * zoom_ + offset_; }

void map_canvas::zoom_by(double factor, QPointF about) {
    const QPointF page = page_at(about);
    zoom_ = std::clamp(zoom_ * factor, 0.02, 64.0);
    offset_ = about - page * zoom_;
    update();
}

void map_canvas::fit() {
    if (width() <= 0 || height() <= 0) return;
    zoom_ = std::min(width() / static_cast<double>(layout_.width),
                     height() / static_cast<double>(layout_.height));
    offset_ =
        QPointF((width() - layout_.width * zoom_) / 2, (height() - layout_.height * zoom_) / 2);
    fitted_ = true;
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
    if (!fitted_) fit();
}

}  // namespace velmora
