/*
 * Checks how a viewer window's size and its picture's size turn into scroll bar positions,
 * visibility and ranges. Window sizes go in as fine units, 15 to a pixel here, and the layout
 * comes out in pixels. lay_out also updates a scroll_state that carries the last accepted height
 * and the bar maxima from one call to the next, so a test of a later resize must lay out a good
 * window first.
 */
#include "viewers/scroll_layout.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr screen_scale at_96_dpi{15, 15};

// The picture's size is given in pixels and stored twice, as pixels and as window units, so that
// both agree; the window's own size is fixed, in units.
window_metrics design_window(int picture_width, int picture_height) {
    window_metrics window;
    window.width = 7245;
    window.height = 6720;
    window.picture_width = picture_width;
    window.picture_height = picture_height;
    window.p_larg = picture_width * 15;
    window.p_h = picture_height * 15;
    return window;
}

TEST(LayOut, HidesTheBarsWhenThePictureFits) {
    scroll_state state;
    const std::optional<scroll_layout> layout = lay_out(design_window(300, 150), at_96_dpi, state);
    ASSERT_TRUE(layout.has_value());
    EXPECT_FALSE(layout->show_hscroll);
    EXPECT_FALSE(layout->show_vscroll);
    EXPECT_TRUE(layout->picture_left_to_zero);
    EXPECT_TRUE(layout->picture_top_to_zero);
    // The window's 7245 units less 400 leave 6845, or 456.33 pixels; the fraction is kept.
    EXPECT_DOUBLE_EQ(layout->hscroll_width, 6845.0 / 15);
    EXPECT_DOUBLE_EQ(*layout->vscroll_height, 358);
    EXPECT_DOUBLE_EQ(layout->hscroll_top, 358);
    EXPECT_DOUBLE_EQ(layout->vscroll_left, 6845.0 / 15);
    EXPECT_DOUBLE_EQ(layout->frame_width, 6745.0 / 15);
    EXPECT_DOUBLE_EQ(layout->frame_height, 5270.0 / 15);
    EXPECT_EQ(layout->hscroll_max, 1);
    EXPECT_EQ(layout->vscroll_max, 1);
    EXPECT_EQ(layout->hscroll_small_change, 1);
    EXPECT_EQ(layout->hscroll_large_change, 1);
    EXPECT_EQ(state.last_height, 6720);
    EXPECT_FALSE(layout->restore_height.has_value());
}

TEST(LayOut, ScrollsAPictureLargerThanTheFrame) {
    scroll_state state;
    const std::optional<scroll_layout> layout = lay_out(design_window(900, 600), at_96_dpi, state);
    ASSERT_TRUE(layout.has_value());
    EXPECT_TRUE(layout->show_hscroll);
    EXPECT_TRUE(layout->show_vscroll);
    EXPECT_FALSE(layout->picture_left_to_zero);
    // (13500 - 6745 + 100) / 15 = 457; (9000 - 5270 + 100) / 15 = 255.33
    EXPECT_EQ(layout->hscroll_max, 457);
    // The maxima drop their fraction, so 255.33 becomes 255.
    EXPECT_EQ(layout->vscroll_max, 255);
    EXPECT_EQ(layout->hscroll_small_change, 46);
    EXPECT_EQ(layout->hscroll_large_change, 153);
    EXPECT_EQ(layout->vscroll_small_change, 26);
    EXPECT_EQ(layout->vscroll_large_change, 86);
    EXPECT_EQ(state.hscroll_max, 457);
}

TEST(LayOut, ATooLowWindowGoesBackToTheLastAcceptedHeight) {
    scroll_state state;
    // This first call stores the height 6720 and the vertical maximum 255 in state, which the
    // second call is expected to fall back on.
    ASSERT_TRUE(lay_out(design_window(900, 600), at_96_dpi, state));
    window_metrics low = design_window(900, 600);
    low.height = 1350 + 15;  // exactly one pixel left: not more than one
    const std::optional<scroll_layout> layout = lay_out(low, at_96_dpi, state);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->restore_height, 6720);
    EXPECT_FALSE(layout->vscroll_height.has_value());
    EXPECT_EQ(state.last_height, 6720);
    // The frame has no height left, and the vertical maximum keeps its value.
    EXPECT_DOUBLE_EQ(layout->frame_height, 0);
    // With 1365 units of height, 1365 - 1450 would be negative, so the frame stops at 0 and the
    // 255 comes from the earlier call.
    EXPECT_EQ(layout->vscroll_max, 255);
}

TEST(LayOut, LeavesAMinimisedWindowAlone) {
    scroll_state state;
    window_metrics window = design_window(900, 600);
    window.minimised = true;
    EXPECT_FALSE(lay_out(window, at_96_dpi, state).has_value());
    // The refused call must not record a height, or a later restore would use one from a minimised
    // window.
    EXPECT_EQ(state.last_height, 0);
}

TEST(BarSteps, FollowTheMaximum) {
    struct row {
        int maximum, small, large;
    };
    for (auto [maximum, small, large] :
         {row{1, 1, 1}, row{9, 1, 4}, row{10, 2, 4}, row{1000, 101, 334}}) {
        // The steps are a tenth and a third of the maximum, fraction dropped, plus one, so neither
        // is ever 0: 9 gives 0 + 1 and 3 + 1, and 10 gives 1 + 1 and 3 + 1.
        EXPECT_EQ(small_change_of(maximum), small);
        EXPECT_EQ(large_change_of(maximum), large);
    }
}

}  // namespace
}  // namespace velmora
