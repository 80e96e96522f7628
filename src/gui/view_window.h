#pragma once
#include "grids/grid.h"
#include "gui/grid_scroll_window.h"

namespace velmora {

// The view window (view1): any grid file as a picture scaled between its
// lowest and highest value, with the map coordinates under the pointer. It
// only displays; the grid is never written back.
class view_window final : public grid_scroll_window {
    Q_OBJECT
  public:
    view_window(QWidget* owner, platform& ui);

    // Asks for the file, reads it and draws it. False (unload_from -1) when
    // no file was chosen, it is missing, or it could not be read or drawn.
    [[nodiscard]] bool load();

  protected:
    void pointer_moved(QPointF position, int buttons) override;

  private:
    value_grid values_;
};

// Opens a new view window owned by owner: loads it, shows it modeless when
// it loaded, and discards it otherwise (nullptr).
view_window* open_view_window(QWidget* owner, platform& ui);

}  // namespace velmora
