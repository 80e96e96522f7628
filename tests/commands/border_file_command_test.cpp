/*
 * Drives command_border with a scripted user against files in a temporary folder. The tests queue
 * the answers in the order the dialogs ask for them, the source grid first and the output second,
 * run the command on a new program_state, and then check the status together with the dialogs,
 * messages, bytes on disk and codes left in memory. Two tests share framed_sources and its
 * expected border, so a finished and a cancelled save are held to the same result. The failing
 * cases also fix how far the command gets, by the number of dialogs shown and whether end_progress
 * was sent.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "prompts/tool_prompts.h"
#include "tools/tool_fixture.h"

namespace velmora::testing {
namespace {

// Sources on the outermost rows and columns, a 3 x 3 area whose centre is
// interior, and a single-cell area. Rows south first.
const std::string framed_sources =
    surfer_text("7 6", "0 60", "0 50", "0 360",
                {"5 5 -1 -1 -1 -1 -1", "-1 45.5 10 10 -1 -1 -9999", "-1 10 44.5 10 -1 77 -1",
                 "-1 10 10 10 -1 -1 300", "-1 -1 -1 -1 -1 -1 -1", "-1 -1 360 -1 -1 -1 -1"});

// The codes expected in memory, south row first like the input. The sources on the frame (5, 5,
// 300 and 360) become -1, and so does the 44.5 in the middle of the 3 x 3 area, because all its
// neighbours are sources. The corner 45.5 is kept and rounds to 46; the lone 77 has no source
// beside it and stays.
const std::vector<std::vector<std::int32_t>> framed_border = {
    {-1, -1, -1, -1, -1, -1, -1}, {-1, 46, 10, 10, -1, -1, -1}, {-1, 10, -1, 10, -1, 77, -1},
    {-1, 10, 10, 10, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1}};

// The same border as a Surfer text file. Each value is followed by a tab, the last of a row too.
// The header's upper z bound is 360 although the largest code written is 77, so it can't be
// checked against the rows below it.
const std::string framed_border_surfer =
    "DSAA\r\n 7  6 \r\n 0  60 \r\n 0  50 \r\n-1  360 \r\n"
    "-1\t-1\t-1\t-1\t-1\t-1\t-1\t\r\n"
    "-1\t46\t10\t10\t-1\t-1\t-1\t\r\n"
    "-1\t10\t-1\t10\t-1\t77\t-1\t\r\n"
    "-1\t10\t10\t10\t-1\t-1\t-1\t\r\n"
    "-1\t-1\t-1\t-1\t-1\t-1\t-1\t\r\n"
    "-1\t-1\t-1\t-1\t-1\t-1\t-1\t\r\n";

TEST(BorderFileCommand, WritesOnlyTheBorderCellsWithTheirRoundedDirections) {
    temp_dir dir;
    const std::string source = dir.write("sources.grd", framed_sources);
    scripted_platform ui;
    ui.answer_file(source);
    ui.answer_file(dir.file("border.grd"));
    program_state state;

    EXPECT_EQ(command_border(state, ui), command_status::done);

    EXPECT_EQ(read_bytes(dir.file("border.grd")), framed_border_surfer);
    EXPECT_TRUE(ui.message_texts().empty());
    EXPECT_TRUE(state.source_grid.ready);
    // The border codes replace the source codes in the shared grid, so whatever uses
    // state.source_grid afterwards sees the border and no longer the full areas.
    EXPECT_EQ(rows_of(state.source_grid.codes), framed_border);
    EXPECT_TRUE(ends_with_end_progress(ui));

    const auto dialogs = dialogs_of(ui);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].mode, 1);
    EXPECT_EQ(dialogs[0].title, "Open source point grid file");
    EXPECT_EQ(dialogs[0].filter, grid_filter);
    EXPECT_EQ(dialogs[0].default_extension, "grd");
    EXPECT_EQ(dialogs[0].proposed_name, "");
    EXPECT_EQ(dialogs[1].mode, 2);
    EXPECT_EQ(dialogs[1].title, "Save border cliff source point grid file");
    EXPECT_EQ(dialogs[1].filter, grid_filter);
    EXPECT_EQ(dialogs[1].default_extension, "grd");
    EXPECT_EQ(dialogs[1].proposed_name, "");
}

TEST(BorderFileCommand, EsriOutputWritesTheCellsWithoutSourceAsNodata) {
    temp_dir dir;
    // ESRI rows run north first. The 90 and the 180 lie inside the frame, two columns apart, and
    // are separate single-cell areas; the 270 in the last column and the 12 in the southern row
    // lie on the frame and come out as -9999. In the expected text a cell without source is
    // followed by a space and a code by a tab.
    const std::string source =
        dir.write("sources.asc",
                  "ncols 5\r\nnrows 4\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n"
                  "NODATA_value -9999\r\n"
                  "-9999 -9999 -9999 -9999 -9999\r\n"
                  "-9999 90 -9999 -9999 -9999\r\n"
                  "-9999 -9999 -9999 180 270\r\n"
                  "12 -9999 -9999 -9999 -9999\r\n");
    scripted_platform ui;
    ui.answer_file(source);
    ui.answer_file(dir.file("border.asc"));
    program_state state;

    EXPECT_EQ(command_border(state, ui), command_status::done);

    // A single-cell area is all border; the cells in the last column and the
    // first row are never border cells.
    EXPECT_EQ(read_bytes(dir.file("border.asc")),
              "ncols\t5\r\nnrows\t4\r\nxllcorner\t100.\r\nyllcorner\t200.\r\ncellsize\t10.\r\n"
              "NODATA_value \t-9999.\r\n"
              "-9999 -9999 -9999 -9999 -9999 \r\n"
              "-9999 90\t-9999 -9999 -9999 \r\n"
              "-9999 -9999 -9999 180\t-9999 \r\n"
              "-9999 -9999 -9999 -9999 -9999 \r\n");
}

TEST(BorderFileCommand, CancelledSaveWritesNothingButKeepsTheBorderCodes) {
    temp_dir dir;
    const std::string source = dir.write("sources.grd", framed_sources);
    scripted_platform ui;
    ui.answer_file(source);
    ui.cancel_file();
    program_state state;

    // The border is computed before the save dialog opens, so a cancel there comes too late to
    // leave the source codes as they were read.
    EXPECT_EQ(command_border(state, ui), command_status::stopped);

    EXPECT_EQ(dialogs_of(ui).size(), 2u);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"sources.grd"});
    EXPECT_EQ(rows_of(state.source_grid.codes), framed_border);
    // Unlike a refused value or a failed write, a cancelled save sends no end_progress.
    EXPECT_EQ(count_of(ui, event_kind::end_progress), 0);
}

TEST(BorderFileCommand, ValueAbove360StopsWithTheRefusalOfTheSourceValues) {
    temp_dir dir;
    // The limit is exclusive: 360 itself is accepted in framed_sources, while 360.5 is refused.
    // The value sits in the centre cell, inside the frame.
    const std::string source = dir.write(
        "sources.grd",
        surfer_text("3 3", "0 20", "0 20", "0 400", {"-1 -1 -1", "-1 360.5 -1", "-1 -1 -1"}));
    scripted_platform ui;
    ui.answer_file(source);
    ui.answer_file(dir.file("border.grd"));
    program_state state;

    EXPECT_EQ(command_border(state, ui), command_status::stopped);

    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 1u);
    // The whole message is in the title and the text is empty. The title ends after "file: " with
    // no name behind it, which callers comparing this string must keep to the last space.
    EXPECT_EQ(messages[0].title, "Value of the value are > 360° in file: ");
    EXPECT_EQ(messages[0].text, "");
    EXPECT_EQ(messages[0].icon, message_icon::critical);
    // The second answer queued above is never used: the refusal comes while the source grid is
    // handled, before the save dialog.
    EXPECT_EQ(dialogs_of(ui).size(), 1u);
    EXPECT_TRUE(ends_with_end_progress(ui));
    EXPECT_FALSE(std::filesystem::exists(dir.file("border.grd")));
}

TEST(BorderFileCommand, EndsQuietlyWhenTheOpenDialogIsCancelledOrTheFileIsMissing) {
    temp_dir dir;
    {
        scripted_platform ui;
        ui.cancel_file();
        program_state state;
        EXPECT_EQ(command_border(state, ui), command_status::stopped);
        // The single event is the open dialog itself, so a cancel shows neither a message nor any
        // progress.
        EXPECT_EQ(ui.events().size(), 1u);
    }
    {
        scripted_platform ui;
        const std::string missing = dir.file("missing.grd");
        ui.answer_file(missing);
        program_state state;
        EXPECT_EQ(command_border(state, ui), command_status::stopped);
        const auto messages = ui.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, missing + " Does not exists!");
        EXPECT_EQ(messages[0].icon, message_icon::critical);
        EXPECT_EQ(dialogs_of(ui).size(), 1u);
        EXPECT_EQ(count_of(ui, event_kind::end_progress), 0);
    }
}

TEST(BorderFileCommand, AnOutputThatCannotBeOpenedIsReportedAsNotWritten) {
    temp_dir dir;
    const std::string source = dir.write("sources.grd", framed_sources);
    scripted_platform ui;
    ui.answer_file(source);
    // The folder is never created, so opening the output fails after the border has been computed.
    // This is the one case that returns not_written and not stopped, which lets a caller tell a
    // failed write from a cancel.
    ui.answer_file(dir.file("no-such-folder/border.grd"));
    program_state state;

    EXPECT_EQ(command_border(state, ui), command_status::not_written);

    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ends_with_end_progress(ui));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

}  // namespace
}  // namespace velmora::testing
