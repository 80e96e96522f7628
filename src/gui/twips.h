#pragma once
#include <QRect>

class QWidget;

namespace velmora {

// Window positions are laid out in twips, 1/1440 inch, at the screen's logical
// resolution: at 96 dots per inch one pixel is 15 twips.
inline constexpr double twips_per_inch = 1440.0;

struct twip_rect {
    int left, top, width, height;
};

// The screen's logical dots per inch for a widget (the primary screen when the
// widget has none yet).
double logical_dpi(const QWidget* widget);

int twips_to_pixels(double twips, double dpi);
double pixels_to_twips(int pixels, double dpi);
QRect to_pixels(const twip_rect& r, double dpi);

// The edge that centres a window of the given extent on the screen: 1 twip
// when the window is at least as wide (or tall) as the screen, so it never
// starts off the screen's edge.
double centred_edge(double screen_extent, double window_extent);

// Moves a top-level window so that its outer frame is centred on its screen.
void centre_on_screen(QWidget& window);

// Sets a widget's geometry (relative to its parent) from a twip rectangle.
void place(QWidget& widget, const twip_rect& r, double dpi);

}  // namespace velmora
