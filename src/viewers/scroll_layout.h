#pragma once
#include <cstdint>
#include <optional>

namespace velmora {

// Screen units of the viewer windows. Window sizes and the picture's size in
// p_larg and p_h are twips; the controls inside the window are placed in
// pixels. tx and ty are the screen's twips per pixel.
struct screen_scale {
    double tx = 15;
    double ty = 15;
};

// Room the layout keeps, in twips: for the vertical bar and the borders, for
// the title bar, menu, status bar and horizontal bar, and between the frame
// and each bar.
inline constexpr double kept_width = 400;
inline constexpr double kept_height = 1350;
inline constexpr double bar_gap = 100;

// What a viewer window remembers between resize events.
struct scroll_state {
    std::int32_t last_height = 0;  // last accepted outer height, twips
    int hscroll_max = 1000;
    int vscroll_max = 1000;
};

struct window_metrics {
    double width = 0;   // outer width W, twips
    double height = 0;  // outer height H, twips
    bool minimised = false;
    int picture_width = 0;    // pixels
    int picture_height = 0;   // pixels
    std::int32_t p_larg = 0;  // picture width, twips
    std::int32_t p_h = 0;     // picture height, twips
};

// Where the controls go after a resize. Positions and sizes are pixels;
// an absent field is left as it was.
struct scroll_layout {
    bool show_hscroll = false;
    bool show_vscroll = false;
    bool picture_left_to_zero = false;
    bool picture_top_to_zero = false;
    double hscroll_width = 0;
    std::optional<double> vscroll_height;
    // The window has become too low: its height goes back to last_height.
    std::optional<std::int32_t> restore_height;
    double hscroll_top = 0;
    double vscroll_left = 0;
    double frame_width = 0;
    double frame_height = 0;
    int hscroll_max = 1;
    int vscroll_max = 1;
    int hscroll_small_change = 1;
    int hscroll_large_change = 1;
    int vscroll_small_change = 1;
    int vscroll_large_change = 1;
};

// The resize rule of the viewer windows: the bars are hidden when the picture
// fits, and their ranges let the picture scroll until its far edge is in
// view. Nothing for a minimised window. Updates state (the accepted height
// and the bars' maxima).
std::optional<scroll_layout> lay_out(const window_metrics& window, const screen_scale& scale,
                                     scroll_state& state);

// Small and large steps of a bar with the given maximum.
int small_change_of(int maximum);
int large_change_of(int maximum);

}  // namespace velmora
