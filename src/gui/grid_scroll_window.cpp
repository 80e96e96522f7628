/*
 * Keeps the picture's zoomed size, the scroll bars' ranges and the picture's position inside its
 * frame in step. Loading goes through begin_loading and then show_picture, which draws the picture
 * and fits it. Fitting and zooming both reach apply_zoom, which resizes the picture control,
 * refreshes its size in twips and calls lay_out_controls; that hands the sizes to lay_out and
 * applies the answer to the bars and the frame. The follow_window_ flag decides whether a window
 * resize fits the picture again or only lays the controls out.
 */
#include "gui/grid_scroll_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "gui/grid_picture.h"
#include "gui/twips.h"
#include "viewers/viewer_files.h"
#include "viewers/viewer_zoom.h"

namespace velmora {

namespace {

// Design sizes and places, twips.
constexpr twip_rect window_size{0, 0, 7245, 6720};
constexpr twip_rect frame_place{60, 60, 6495, 5955};
constexpr twip_rect picture_design_place{1200, 600, 0, 0};
constexpr twip_rect vscroll_place{6840, 0, 255, 6135};
constexpr twip_rect hscroll_place{0, 5880, 6855, 255};

constexpr int design_maximum = 1000;
constexpr int design_small_change = 10;
constexpr int design_large_change = 100;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int to_pixel(double v) { return static_cast<int>(std::nearbyint(v)); }

// The range and steps set here are only starting values: lay_out_controls replaces the maximum and
// both steps, while the minimum stays 0.
QScrollBar* make_bar(Qt::Orientation orientation, QWidget* parent, const char* name,
                     const twip_rect& place_in_twips, double dpi) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    place(*bar, place_in_twips, dpi);
    bar->setRange(0, design_maximum);
    bar->setSingleStep(design_small_change);
    bar->setPageStep(design_large_change);
    // The picture moves when the value has changed, not while the thumb is dragged.
    bar->setTracking(false);
    return bar;
}

}  // namespace

grid_scroll_window::grid_scroll_window(QWidget* owner, platform& ui, const char* object_name)
    : QMainWindow(owner, Qt::Window), ui_(ui) {
    setObjectName(object_name);
    setAttribute(Qt::WA_DeleteOnClose);
    const double dpi = logical_dpi(this);
    resize(to_pixels(window_size, dpi).size());

    auto* client = new QWidget(this);
    setCentralWidget(client);
    frame_ = new QWidget(client);
    frame_->setObjectName("Frame1");
    place(*frame_, frame_place, dpi);
    // As a child of the frame the picture is clipped to it, so moving it to negative coordinates
    // scrolls it.
    picture_ = new picture_box(frame_);
    picture_->setObjectName("Picture1");
    picture_->move(to_pixels(picture_design_place, dpi).topLeft());
    vscroll_ = make_bar(Qt::Vertical, client, "VScroll1", vscroll_place, dpi);
    hscroll_ = make_bar(Qt::Horizontal, client, "HScroll1", hscroll_place, dpi);

    statusBar()->setObjectName("StatusBar1");
    panel_ = new QLabel(statusBar());
    panel_->setObjectName("Panel1");
    statusBar()->addWidget(panel_, 1);

    connect(picture_, &picture_box::pointer_moved, this,
            [this](QPointF position, int buttons) { pointer_moved(position, buttons); });
    connect(picture_, &picture_box::pointer_pressed, this,
            [this](QPointF position, int buttons) { pointer_pressed(position, buttons); });
    // Bar values are pixels: the picture's edge goes that far out of the frame.
    connect(hscroll_, &QScrollBar::valueChanged, this,
            [this](int value) { picture_->move(-value, picture_->y()); });
    connect(vscroll_, &QScrollBar::valueChanged, this,
            [this](int value) { picture_->move(picture_->x(), -value); });
}

QString grid_scroll_window::status_text() const { return panel_->text(); }

void grid_scroll_window::set_status_text(const std::string& text) {
    panel_->setText(QString::fromStdString(text));
}

// Centring comes first because step_off_open_viewers compares and shifts the position it leaves.
void grid_scroll_window::begin_loading() {
    unload_from_ = 0;
    centre_on_screen(*this);
    step_off_open_viewers();
    picture_->move(0, 0);
}

void grid_scroll_window::step_off_open_viewers() {
    // A further viewer would cover the one before it exactly: each step down
    // and right by a title bar's height shows the edges of those beneath.
    constexpr int step = 30;
    if (parentWidget() == nullptr) return;
    const QList<grid_scroll_window*> viewers =
        parentWidget()->findChildren<grid_scroll_window*>(Qt::FindDirectChildrenOnly);
    // A step off one viewer can land on another, so passes repeat until one makes no move. With
    // viewers at (100,100) and (130,130), a window at (100,100) goes to (130,130), then to
    // (160,160). Each move raises x + y by more than 30, so the loop ends.
    for (bool covered = true; covered;) {
        covered = false;
        for (const grid_scroll_window* other : viewers) {
            if (other == this || !other->isVisible() ||
                (other->pos() - pos()).manhattanLength() >= step)
                continue;
            move(other->pos() + QPoint(step, step));
            covered = true;
        }
    }
}

screen_scale grid_scroll_window::scale() const {
    const double twips_per_pixel = twips_per_inch / logical_dpi(this);
    return {twips_per_pixel, twips_per_pixel};
}

bool grid_scroll_window::show_picture(std::optional<grid_picture> picture) {
    // An empty picture must be tested for first, as the other tests read its description.
    // QWIDGETSIZE_MAX is the largest side Qt gives a widget.
    if (!picture || picture->description.width > QWIDGETSIZE_MAX ||
        picture->description.height > QWIDGETSIZE_MAX) {
        ui_.show_message(viewer_memory_message, message_icon::critical);
        return false;
    }
    const screen_scale s = scale();
    picture_->resize(picture->description.width, picture->description.height);
    p_larg_ = to_pixel(picture->description.width * s.tx);
    p_h_ = to_pixel(picture->description.height * s.ty);
    if (const dib_status failed =
            set_dib_pixels(*picture_, picture->description, picture->pixels)) {
        ui_.show_message(describe(*failed), message_icon::critical);
        return false;
    }
    // Drawing sizes the control to the picture times the current zoom, so the twips are measured
    // again from the control before fit_picture lays it out.
    p_larg_ = to_pixel(picture_->width() * s.tx);
    p_h_ = to_pixel(picture_->height() * s.ty);
    fit_picture();
    return true;
}

double grid_scroll_window::zoom() const { return picture_->zoom(); }

void grid_scroll_window::apply_zoom(double zoom) {
    picture_->set_zoom(zoom);
    const screen_scale s = scale();
    p_larg_ = to_pixel(picture_->width() * s.tx);
    p_h_ = to_pixel(picture_->height() * s.ty);
    lay_out_controls();
}

void grid_scroll_window::place_picture_at_bars() {
    // A picture is loaded before its window is shown, when isVisible would be false even for a bar
    // the layout wants; isVisibleTo tells whether the bar will show with the window.
    picture_->move(hscroll_->isVisibleTo(this) ? -hscroll_->value() : 0,
                   vscroll_->isVisibleTo(this) ? -vscroll_->value() : 0);
}

void grid_scroll_window::fit_picture() {
    follow_window_ = true;
    // The frame as the window's present size lays it out; a picture fitted
    // to it needs no bars.
    lay_out_controls();
    const QImage& image = picture_->persistent_image();
    apply_zoom(fitted_zoom(image.width(), image.height(), frame_->width(), frame_->height()));
    // setValue signals only a change, so with a bar already at 0 nothing would move the picture;
    // place_picture_at_bars puts it at the corner in any case.
    hscroll_->setValue(0);
    vscroll_->setValue(0);
    place_picture_at_bars();
}

void grid_scroll_window::set_zoom(double zoom) { set_zoom(zoom, QPointF(0, 0)); }

// The picture pixel under about is found before the zoom changes, then the bars are set to bring
// it back there. With the picture at (-20,0), zoom 1 and about (100,50), that pixel is (120,50);
// at zoom 2, if the limits allow it, it lies at (240,100) on the control, so the bars go to 140
// and 50. A bar keeps its value within its range, so near an edge the pixel may shift.
void grid_scroll_window::set_zoom(double zoom, QPointF about) {
    follow_window_ = false;
    const QPointF under = picture_->picture_at(about - QPointF(picture_->pos()));
    apply_zoom(std::clamp(zoom, smallest_zoom, largest_zoom));
    const QPointF corner = picture_->control_at(under) - about;
    hscroll_->setValue(to_pixel(corner.x()));
    vscroll_->setValue(to_pixel(corner.y()));
    place_picture_at_bars();
}

void grid_scroll_window::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (follow_window_)
        fit_picture();
    else
        lay_out_controls();
}

void grid_scroll_window::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // A usual wheel notch is 120. This division keeps fractions, so a turn of 60 zooms by half
        // a step.
        const double steps = delta.y() / 120.0;
        if (steps != 0)
            set_zoom(stepped_zoom(zoom(), steps),
                     frame_->mapFrom(this, event->position().toPoint()));
        event->accept();
        return;
    }
    // A notch moves a bar by its small step; Shift turns the wheel across.
    const bool across = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
    // Whole notches only: the integer division turns 60 into 0. A Shift turn with no sideways part
    // falls back on the vertical one. Turning up is positive and lowers the bar's value.
    const int notches = (across && delta.x() != 0 ? delta.x() : delta.y()) / 120;
    QScrollBar* bar = across ? hscroll_ : vscroll_;
    if (notches != 0 && bar->isVisible()) bar->setValue(bar->value() - notches * bar->singleStep());
    event->accept();
}

void grid_scroll_window::keyPressEvent(QKeyEvent* event) {
    const QPointF middle(frame_->width() / 2.0, frame_->height() / 2.0);
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            set_zoom(stepped_zoom(zoom(), 1), middle);
            break;
        case Qt::Key_Minus:
            set_zoom(stepped_zoom(zoom(), -1), middle);
            break;
        case Qt::Key_0:
            fit_picture();
            break;
        default:
            QMainWindow::keyPressEvent(event);
    }
}

void grid_scroll_window::lay_out_controls() {
    const screen_scale s = scale();
    const QRect outer = frameGeometry();
    window_metrics metrics;
    metrics.width = outer.width() * s.tx;
    // The kept height stands for the title bar, menu, status bar and
    // horizontal bar together; measured from the client area instead, the
    // frame and the bars reach down to the status bar whatever the window's
    // decoration.
    const double measured_height = (centralWidget()->height() - hscroll_->height()) * s.ty;
    // The height given to lay_out comes to measured_height + kept_height. With 15 twips a pixel, a
    // 409 pixel client area and a 17 pixel bar, measured_height is 392 * 15 = 5880. The shift from
    // the outer height is held apart because a restored height is converted back with it below.
    const double height_shift = measured_height + kept_height - outer.height() * s.ty;
    metrics.height = outer.height() * s.ty + height_shift;
    metrics.minimised = isMinimized();
    metrics.picture_width = picture_->width();
    metrics.picture_height = picture_->height();
    metrics.p_larg = p_larg_;
    metrics.p_h = p_h_;
    const std::optional<scroll_layout> layout = lay_out(metrics, s, scroll_);
    if (!layout) return;

    // The ranges first: a smaller maximum pulls the value, and so the picture,
    // back with it before a hidden bar puts the picture at the corner.
    hscroll_->setMaximum(layout->hscroll_max);
    hscroll_->setSingleStep(layout->hscroll_small_change);
    hscroll_->setPageStep(layout->hscroll_large_change);
    vscroll_->setMaximum(layout->vscroll_max);
    vscroll_->setSingleStep(layout->vscroll_small_change);
    vscroll_->setPageStep(layout->vscroll_large_change);

    hscroll_->setVisible(layout->show_hscroll);
    if (layout->picture_left_to_zero) picture_->move(0, picture_->y());
    vscroll_->setVisible(layout->show_vscroll);
    if (layout->picture_top_to_zero) picture_->move(picture_->x(), 0);

    hscroll_->resize(to_pixel(layout->hscroll_width), hscroll_->height());
    if (layout->vscroll_height) {
        vscroll_->resize(vscroll_->width(), to_pixel(*layout->vscroll_height));
    } else if (layout->restore_height) {
        // Too low to show anything: back to the last height that was.
        const int decoration = outer.height() - height();
        // Undoes the shift to get the outer height in pixels, then takes off the decoration, since
        // resize sets the height without it.
        const int restored = to_pixel((*layout->restore_height - height_shift) / s.ty) - decoration;
        if (restored > 0 && restored != height()) resize(width(), restored);
    }
    hscroll_->move(hscroll_->x(), to_pixel(layout->hscroll_top));
    vscroll_->move(to_pixel(layout->vscroll_left), vscroll_->y());
    frame_->resize(to_pixel(layout->frame_width), to_pixel(layout->frame_height));
}

// The count takes in each window asked to close, hidden ones too. Closing deletes through
// deleteLater, so the pointers in the list hold while the loop runs.
int close_viewer_windows(QWidget* owner) {
    if (owner == nullptr) return 0;
    int closed = 0;
    for (grid_scroll_window* window :
         owner->findChildren<grid_scroll_window*>(Qt::FindDirectChildrenOnly)) {
        window->close();
        ++closed;
    }
    return closed;
}

}  // namespace velmora
