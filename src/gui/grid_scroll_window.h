#pragma once
#include <QMainWindow>
#include <QPointF>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "grids/grid_header.h"
#include "platform/platform.h"
#include "viewers/grid_rendering.h"
#include "viewers/scroll_layout.h"

class QLabel;
class QScrollBar;
class QWidget;

namespace velmora {

class picture_box;

// What the view window and the point eraser share: a grid picture in a frame
// with two scroll bars and a status bar, placed in the middle of the screen,
// scrolled by the bars and laid out again on every resize. The picture opens
// fitted to the frame and follows the window's size until it is zoomed:
// Ctrl+wheel zooms about the pointer, the wheel scrolls (Shift+wheel
// across), + and - zoom about the frame's middle and 0 fits it again. Each window owns
// its grid; it is a top-level window owned by the main window and deletes
// itself when closed.
class grid_scroll_window : public QMainWindow {
    Q_OBJECT
  public:
    grid_scroll_window(QWidget* owner, platform& ui, const char* object_name);

    // 0 while the window loads well, -1 when loading failed and the window
    // is to be discarded.
    std::int16_t unload_from() const { return unload_from_; }
    // The picture's size in twips.
    std::int32_t p_larg() const { return p_larg_; }
    std::int32_t p_h() const { return p_h_; }
    const grid_header& header() const { return header_; }
    picture_box& picture() { return *picture_; }
    // The text of the status bar's first panel.
    QString status_text() const;

    // Screen pixels a picture pixel. set_zoom keeps the picture pixel at
    // frame position about where it is (the frame's corner by default) and
    // stops following the window's size; fit_picture fits it again.
    double zoom() const;
    void set_zoom(double zoom);
    void set_zoom(double zoom, QPointF about);
    void fit_picture();

  protected:
    // Centres the window and puts the picture at the frame's corner.
    void begin_loading();
    void fail_loading() { unload_from_ = -1; }
    // Sizes the picture control, draws the picture into it and takes its
    // size in twips. False (message shown) when there is no picture or it
    // cannot be drawn.
    [[nodiscard]] bool show_picture(std::optional<grid_picture> picture);
    void set_status_text(const std::string& text);
    virtual void pointer_moved(QPointF position, int buttons) = 0;
    virtual void pointer_pressed(QPointF /*position*/, int /*buttons*/) {}

    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QStatusBar* status_bar() { return statusBar(); }

    platform& ui_;
    grid_header header_;

  private:
    void lay_out_controls();
    // Zooms the picture control and takes its new size in twips.
    void apply_zoom(double zoom);
    // Puts the picture at the bars' values, or at the corner without them.
    void place_picture_at_bars();
    // Moves the window off any open viewer of the same owner (nearly) at its place.
    void step_off_open_viewers();
    screen_scale scale() const;

    QLabel* panel_ = nullptr;
    QWidget* frame_ = nullptr;
    picture_box* picture_ = nullptr;
    QScrollBar* vscroll_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    std::int16_t unload_from_ = 0;
    std::int32_t p_larg_ = 0;
    std::int32_t p_h_ = 0;
    scroll_state scroll_;
    bool follow_window_ = true;  // fitted to the frame until zoomed
};

// Opens a new window of the given kind owned by owner: loads it, shows it
// modeless when it loaded, and discards it otherwise (nullptr).
template <class Window>
Window* open_grid_scroll_window(QWidget* owner, platform& ui) {
    // Owned here until shown: a load the user stops goes with the window.
    auto window = std::make_unique<Window>(owner, ui);
    // unload_from tells whether the window is to be discarded.
    static_cast<void>(window->load());
    if (window->unload_from() != 0) return nullptr;
    window->show();
    return window.release();
}

// Closes every viewer window the owner holds (before the owner closes).
// Answers how many were open.
int close_viewer_windows(QWidget* owner);

}  // namespace velmora
