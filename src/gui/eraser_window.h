#pragma once
#include "grids/coded_grid.h"
#include "gui/grid_scroll_window.h"
#include "viewers/eraser_painting.h"

namespace velmora {

inline constexpr const char* unsaved_erasures_question =
    "The erased points have not been saved.\nSave them?";

// The point-eraser window (frscroll): a source-point grid as a picture of its
// angle codes. Moving the pointer with the left button paints cells white
// (erased), with the right button blue (kept), every cell along the way from
// where the button went down or the pointer was last; "Save GRD" takes the
// white cells out of the sources and writes the grid, and the window stays
// in front.
class eraser_window final : public grid_scroll_window {
    Q_OBJECT
  public:
    eraser_window(QWidget* owner, platform& ui);

    // Asks for the file, reads it as angle codes and draws it. False
    // (unload_from -1) when that did not succeed.
    [[nodiscard]] bool load();
    const coded_grid& grid() const { return grid_; }

    // The File menu: "Save GRD", "Open" (a further eraser window) and "Close".
    // save_grd answers whether the grid was written.
    bool save_grd();
    void open_another();

    // Before the window's erasures are dropped (closing it, Quit): when some
    // are unsaved, asks whether to save them. Yes saves (and goes on only
    // when the grid was written), No drops them, Cancel keeps them. True when
    // the caller may go on.
    [[nodiscard]] bool may_drop_erasures();

  protected:
    void pointer_moved(QPointF position, int buttons) override;
    void pointer_pressed(QPointF position, int buttons) override;
    // Stays open when may_drop_erasures says no.
    void closeEvent(QCloseEvent* event) override;

  private:
    coded_grid grid_;
    bool unsaved_erasures_ = false;  // cells painted since the window opened or saved
    // The block the stroke under way reached last.
    std::optional<pixel_point> stroke_end_;
};

// Opens a new eraser window owned by owner: loads it, shows it modeless when
// it loaded, and discards it otherwise (nullptr).
eraser_window* open_eraser_window(QWidget* owner, platform& ui);

}  // namespace velmora
