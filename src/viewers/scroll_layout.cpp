/*
 * Works out where a viewer window's controls go after a resize. lay_out turns the window's twips
 * into pixels, decides which bars show, sizes the frame, and from the frame gets each bar's
 * maximum. The maxima and the last accepted height live in the caller's state, so a window too
 * small to hold a frame keeps the values of an earlier call.
 */
#include "viewers/scroll_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmora {

// The added 1 keeps a step from being 0 at small maxima; 207 gives steps of 21 and 70.
int small_change_of(int maximum) { return maximum / 10 + 1; }
int large_change_of(int maximum) { return maximum / 3 + 1; }

namespace {

// Clamped before the cast, because converting a double outside the range of int is undefined.
int rounded(double v) {
    return static_cast<int>(std::clamp(std::nearbyint(v), double{INT_MIN}, double{INT_MAX}));
}

// The bar's maximum in pixels: the part of the picture beyond the frame, plus
// the gap; 1 when the picture fits within the frame.
int bar_maximum(std::int32_t picture_twips, double twips_per_pixel, double frame_pixels) {
    // Twips until the final division: 9000 twips of picture, 15 a pixel and a 400 pixel frame hide
    // 3000, so the maximum is 3100 / 15, rounded to 207.
    const double hidden = picture_twips - twips_per_pixel * frame_pixels;
    if (hidden > 1) return rounded((hidden + bar_gap) / twips_per_pixel);
    return 1;
}

}  // namespace

std::optional<scroll_layout> lay_out(const window_metrics& window, const screen_scale& scale,
                                     scroll_state& state) {
    if (window.minimised) return std::nullopt;
    const double tx = scale.tx;
    const double ty = scale.ty;
    const double inner_width = (window.width - kept_width) / tx;
    const double inner_height = (window.height - kept_height) / ty;

    scroll_layout layout;
    // A picture exactly as wide as the room still gets its bar.
    layout.show_hscroll = !(inner_width > window.picture_width);
    layout.picture_left_to_zero = !layout.show_hscroll;
    layout.show_vscroll = !(inner_height > window.picture_height);
    layout.picture_top_to_zero = !layout.show_vscroll;

    layout.hscroll_width = inner_width;
    if (inner_height > 1) {
        layout.vscroll_height = inner_height;
        state.last_height = rounded(window.height);
    } else {
        layout.restore_height = state.last_height;
    }
    layout.hscroll_top = inner_height;
    layout.vscroll_left = inner_width;

    // Without room for a frame the maximum stays as it was, and is still reported below.
    if (layout.vscroll_left - bar_gap / tx > 0) {
        layout.frame_width = layout.vscroll_left - bar_gap / tx;
        state.hscroll_max = bar_maximum(window.p_larg, tx, layout.frame_width);
    } else {
        layout.frame_width = 0;
    }
    if (layout.hscroll_top - bar_gap / ty > 0) {
        layout.frame_height = layout.hscroll_top - bar_gap / ty;
        state.vscroll_max = bar_maximum(window.p_h, ty, layout.frame_height);
    } else {
        layout.frame_height = 0;
    }

    layout.hscroll_max = state.hscroll_max;
    layout.vscroll_max = state.vscroll_max;
    layout.hscroll_small_change = small_change_of(state.hscroll_max);
    layout.hscroll_large_change = large_change_of(state.hscroll_max);
    layout.vscroll_small_change = small_change_of(state.vscroll_max);
    layout.vscroll_large_change = large_change_of(state.vscroll_max);
    return layout;
}

}  // namespace velmora
