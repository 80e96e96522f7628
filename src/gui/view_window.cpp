/*
 * Shows one grid with a status bar that follows the pointer. load() keeps the grid's header and
 * values as members, and pointer_moved() reads both again for the coordinates and the cell's
 * value, so the two must come from the same file.
 */
#include "gui/view_window.h"

#include <QLabel>
#include <QStatusBar>
#include <utility>

#include "gui/value_legend.h"
#include "viewers/pointer_readout.h"
#include "viewers/viewer_files.h"

namespace velmora {

view_window::view_window(QWidget* owner, platform& ui) : grid_scroll_window(owner, ui, "view1") {
    value_panel_ = new QLabel(status_bar());
    value_panel_->setObjectName("value_panel");
    // Stretch 1 gives the value text the width left over; the legend is a permanent widget, which
    // temporary status messages do not cover.
    status_bar()->addWidget(value_panel_, 1);
    legend_ = new value_legend(status_bar());
    status_bar()->addPermanentWidget(legend_);
}

QString view_window::value_text() const { return value_panel_->text(); }

bool view_window::load() {
    begin_loading();
    std::optional<viewed_grid> opened = open_viewed_grid(ui_);
    if (!opened) {
        fail_loading();
        return false;
    }
    header_ = opened->header;
    values_ = std::move(opened->values);
    setWindowTitle(QString::fromStdString("View: " + opened->title));
    legend_->set_range(header_.zmin, header_.zmax);
    // Header, values, title and legend are already the new grid's when drawing fails.
    if (!show_picture(render_values(header_, values_))) {
        fail_loading();
        return false;
    }
    return true;
}

void view_window::pointer_moved(QPointF position, int /*buttons*/) {
    set_status_text(pointer_readout(header_, position.x(), position.y()));
    value_panel_->setText(
        QString::fromStdString(value_readout(header_, values_, position.x(), position.y())));
}

view_window* open_view_window(QWidget* owner, platform& ui) {
    return open_grid_scroll_window<view_window>(owner, ui);
}

}  // namespace velmora
