#include "gui/view_window.h"

#include <utility>

#include "viewers/pointer_readout.h"
#include "viewers/viewer_files.h"

namespace velmora {

view_window::view_window(QWidget* owner, platform& ui) : grid_scroll_window(owner, ui, "view1") {}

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
    if (!show_picture(render_values(header_, values_))) {
        fail_loading();
        return false;
    }
    return true;
}

void view_window::pointer_moved(QPointF position, int /*buttons*/) {
    set_status_text(pointer_readout(header_, position.x(), position.y()));
}

view_window* open_view_window(QWidget* owner, platform& ui) {
    return open_grid_scroll_window<view_window>(owner, ui);
}

}  // namespace velmora
