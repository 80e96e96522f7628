/*
 * Converts between twips and pixels at a given logical resolution, and uses that to lay out
 * widgets and centre windows.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace velmora {

namespace {
QScreen* screen_of(const QWidget* widget) {
    if (widget != nullptr && widget->screen() != nullptr) return widget->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

double logical_dpi(const QWidget* widget) {
    const QScreen* screen = screen_of(widget);
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

// Rounds to the nearest pixel: at 96 dpi, 100 twips are 6.67 pixels and give 7.
int twips_to_pixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / twips_per_inch));
}

double pixels_to_twips(int pixels, double dpi) { return pixels * twips_per_inch / dpi; }

QRect to_pixels(const twip_rect& r, double dpi) {
    return {twips_to_pixels(r.left, dpi), twips_to_pixels(r.top, dpi),
            twips_to_pixels(r.width, dpi), twips_to_pixels(r.height, dpi)};
}

// At 96 dpi a screen 1920 pixels wide is 28800 twips and a window of 800 pixels is 12000, so the
// edge is 8400 twips, or 560 pixels.
double centred_edge(double screen_extent, double window_extent) {
    if (window_extent >= screen_extent) return 1.0;
    return (screen_extent - window_extent) / 2.0;
}

void centre_on_screen(QWidget& window) {
    const QScreen* screen = screen_of(&window);
    if (screen == nullptr) return;
    const double dpi = logical_dpi(&window);
    const QRect area = screen->geometry();
    const QRect frame = window.frameGeometry();
    const double left =
        centred_edge(pixels_to_twips(area.width(), dpi), pixels_to_twips(frame.width(), dpi));
    const double top =
        centred_edge(pixels_to_twips(area.height(), dpi), pixels_to_twips(frame.height(), dpi));
    // The screen's own origin is added because a second monitor's area need not start at 0; move()
    // places the outer frame, which matches the frame size measured above.
    window.move(area.left() + twips_to_pixels(left, dpi), area.top() + twips_to_pixels(top, dpi));
}

void place(QWidget& widget, const twip_rect& r, double dpi) {
    widget.setGeometry(to_pixels(r, dpi));
}

}  // namespace velmora
