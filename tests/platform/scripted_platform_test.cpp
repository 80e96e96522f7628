/*
 * Checks the platform that stands in for the user interface in tests. Calls leave a record that a
 * test can read back, and prompts take their answers from a script filled beforehand.
 */
#include "platform/scripted_platform.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ScriptedPlatform, RecordsProgressAndEndsWithAnEmptyHiddenBar) {
    scripted_platform ui;
    ui.show_progress("Nb line: 3", 16000, true);
    EXPECT_EQ(ui.status_text(), "Nb line: 3");
    EXPECT_EQ(ui.gauge(), 16000);
    EXPECT_TRUE(ui.bar_visible());
    ui.end_progress();
    EXPECT_EQ(ui.status_text(), "");
    EXPECT_EQ(ui.gauge(), 0);
    EXPECT_FALSE(ui.bar_visible());
    ASSERT_EQ(ui.events().size(), 2u);
    EXPECT_EQ(ui.events()[1].what, scripted_platform::event::kind::end_progress);
}

TEST(ScriptedPlatform, AnswersPromptsInOrderAndCancelsWhenTheScriptRunsOut) {
    scripted_platform ui;
    ui.answer_input("12.5");
    ui.cancel_input();
    EXPECT_EQ(ui.input_box("Value cut off", "", ""), std::optional<std::string>("12.5"));
    EXPECT_EQ(ui.input_box("New value", "", ""), std::nullopt);
    // Two answers were queued and both are used up, so this box gets the same nullopt as the
    // explicit cancel before it.
    EXPECT_EQ(ui.input_box("again", "", ""), std::nullopt);
    ui.show_message("boom", message_icon::critical);
    ASSERT_EQ(ui.messages().size(), 1u);
    // The call passes only the text and the icon; the title is filled in for it.
    EXPECT_EQ(ui.messages()[0].title, "VELMORA");
    EXPECT_EQ(ui.messages()[0].icon, message_icon::critical);
}

}  // namespace
}  // namespace velmora
