#pragma once
#include <QPointF>
#include <QWidget>

#include "maps/map_layout.h"
#include "maps/prepared_map.h"

namespace velmora {

// The Map window's drawing: the same map the batch tool writes, painted
// by src/maps, zoomed with the wheel (about the pointer) and panned by
// dragging. Its text, lines and margins keep their size on the screen at
// every zoom (the page is laid out at the unit 1 / zoom); printed and
// exported maps keep the batch tool's layout. The page position under the pointer is reported for
// the window's readout.
class map_canvas final : public QWidget {
    Q_OBJECT
  public:
    explicit map_canvas(prepared_map map, QWidget* parent = nullptr);

    const prepared_map& map() const { return map_; }
    // Another drawing of the same grid (the same page size): the view keeps
    // its zoom and position.
    void set_map(prepared_map map);
    const map_layout& layout() const { return layout_; }
    double zoom() const { return zoom_; }

    // Zoom by factor about a widget position; fit shows the whole page.
    void zoom_by(double factor, QPointF about);
    void fit();
    // Widget position to page position and back.
    QPointF page_at(QPointF widget) const;
    QPointF widget_at(QPointF page) const;

  signals:
    void pointer_on_page(QPointF page);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void set_zoom(double zoom, QPointF about);

    prepared_map map_;
    map_layout layout_;
    double zoom_ = 1;
    QPointF offset_;              // widget position of the page's origin
    bool follows_window_ = true;  // the whole page, fitted again on every resize
    bool dragging_ = false;
    QPointF drag_from_;
};

}  // namespace velmora
