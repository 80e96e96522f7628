/*
 * Checks the helpers around the file dialog: taking the name from a path, splitting text into
 * parts and asking the user for a file. The dialog tests queue an answer on a scripted platform,
 * make the call, then read the recorded events to see what the dialog was asked. A cancelled or
 * failed dialog must leave the caller's name unchanged.
 */
#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

#include "platform/scripted_platform.h"

namespace velmora {
namespace {

TEST(FileNameOf, TakesThePartAfterTheLastSeparator) {
    struct row {
        const char* path;
        const char* name;
    };
    for (auto [path, name] :
         {row{"c:\\data\\dem.asc", "dem.asc"}, row{"dem.asc", "dem.asc"}, row{"c:\\data\\", ""},
          row{"/home/geo/dem.asc", "dem.asc"}, row{"c:/data\\x/dem.grd", "dem.grd"}, row{"", ""}}) {
        EXPECT_EQ(file_name_of(path), name) << path;
    }
}

TEST(SplitText, CountsEmptyPartsAndMatchesWithoutCase) {
    std::vector<std::string> parts;
    EXPECT_EQ(split_text("Cone_angle:\t35", "\t", parts), 2);
    EXPECT_EQ(parts, (std::vector<std::string>{"Cone_angle:", "35"}));
    EXPECT_EQ(split_text("no tab here", "\t", parts), 1);
    EXPECT_EQ(parts[0], "no tab here");
    EXPECT_EQ(split_text("a\t", "\t", parts), 2);
    EXPECT_EQ(parts[1], "");
    EXPECT_EQ(split_text("\t\t", "\t", parts), 3);
    EXPECT_EQ(split_text("aXbxc", "x", parts), 3);
    // Empty text counts as no parts, yet the vector holds two entries afterwards: callers must go
    // by the returned count, not by the vector's size.
    EXPECT_EQ(split_text("", "\t", parts), 0);
    EXPECT_EQ(parts.size(), 2u);
}

TEST(AskFileName, DefaultsTheCaptionAndKeepsTheNameOnCancel) {
    scripted_platform ui;
    std::string name = "proposed.grd", title;
    ui.cancel_file();
    // The empty caption is replaced by one that depends on the mode: "Save data file" here, "Open
    // data file" for open_mode in the next test.
    EXPECT_FALSE(ask_file_name(ui, name, title, save_mode, "F|*.GRD", "grd", ""));
    EXPECT_EQ(name, "proposed.grd");
    ASSERT_EQ(ui.events().size(), 1u);
    EXPECT_EQ(ui.events()[0].request.title, "Save data file");
    EXPECT_EQ(ui.events()[0].request.proposed_name, "proposed.grd");
    EXPECT_TRUE(ui.messages().empty());

    ui.answer_file("/data/dem.asc");
    EXPECT_TRUE(ask_file_name(ui, name, title, open_mode, "F|*.GRD", "grd", "Open DEM grid file"));
    EXPECT_EQ(name, "/data/dem.asc");
    EXPECT_EQ(title, "dem.asc");
    // Events pile up over both calls, so index 1 is the second dialog.
    EXPECT_EQ(ui.events()[1].request.title, "Open DEM grid file");
    EXPECT_EQ(ui.events()[1].request.mode, open_mode);
}

TEST(AskFileName, ShowsTheDialogFaultAndAnswersFalse) {
    scripted_platform ui;
    std::string name = "x", title = "t";
    ui.fail_file("The dialog failed");
    EXPECT_FALSE(ask_file_name(ui, name, title, open_mode, "", "", ""));
    // A fault is shown to the user as a message, whereas the cancel in the test above shows none.
    EXPECT_EQ(ui.message_texts(), std::vector<std::string>{"The dialog failed"});
    EXPECT_EQ(name, "x");
    EXPECT_EQ(ui.events()[0].request.title, "Open data file");
}

}  // namespace
}  // namespace velmora
