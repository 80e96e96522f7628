#pragma once
#include "grids/grid.h"
#include "gui/grid_scroll_window.h"

class QLabel;

namespace velmora {
class value_legend;
}

namespace velmora {

// The view window (view1): any grid file as a picture scaled between its
// lowest and highest value, with the map coordinates and the cell's value
// under the pointer and a legend of the colours. It only displays; the grid
// is never written back.
class view_window final : public grid_scroll_window {
    Q_OBJECT
  public:
    view_window(QWidget* owner, platform& ui);

    // Asks for the file, reads it and draws it. False (unload_from -1) when
    // no file was chosen, it is missing, or it could not be read or drawn.
    [[nodiscard]] bool load();

  protected:
    void pointer_moved(QPointF position, int buttons) override;

  public:
    // The status bar's value panel and legend.
    QString value_text() const;
    const value_legend& legend() const { return *legend_; }

  private:
    value_grid values_;
    QLabel* value_panel_ = nullptr;
    value_legend* legend_ = nullptr;
};

// Opens a new view window owned by owner: loads it, shows it modeless when
// it loaded, and discards it otherwise (nullptr).
view_window* open_view_window(QWidget* owner, platform& ui);

}  // namespace velmora
