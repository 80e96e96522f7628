/*
 * Checks the value cut-off from its arithmetic up to the whole command. The first two tests call
 * cut_off_values directly on small grids, the third drives ask_single_number through scripted
 * answers, and the rest run command_cutoff against files in a temporary folder. In those runs the
 * command opens a grid, asks for the threshold, asks for the new value, changes the grid in the
 * program state and asks where to save it. Answers must be queued on the scripted platform before
 * the command is called, and the recorded events then show how far it got.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "prompts/tool_prompts.h"
#include "tools/cut_off_values.h"
#include "tools/number_prompt.h"
#include "tools/tool_fixture.h"

namespace velmora::testing {
namespace {

// The comparison is strict: 4.999 becomes 0 while 5.0 stays. The -9999 cell is treated as an
// ordinary low value, so it becomes 0 too.
TEST(CutOffValues, ReplacesTheValuesBelowTheThresholdAndKeepsTheThresholdItself) {
    value_grid values(2, 3);
    const std::vector<float> cells = {-9999.0f, 4.999f, 5.0f, 5.001f, -1.0f, 12.0f};
    std::copy(cells.begin(), cells.end(), values.data());
    grid_header header;
    header.nrows = 2;
    header.ncols = 3;
    header.zmin = -9999;
    header.zmax = 12;

    cut_off_values(values, header, 5.0f, 0.0f);

    EXPECT_EQ(std::vector<float>(values.data(), values.data() + 6),
              (std::vector<float>{0.0f, 0.0f, 5.0f, 5.001f, 0.0f, 12.0f}));
    EXPECT_EQ(header.zmin, -9999);  // the replacement lies above it
    EXPECT_EQ(header.zmax, 12);
}

// zmin ends as the smaller of its old value and the replacement, while zmax stays even when the
// replacement exceeds it: with limits 0 and 10, -5 gives zmin -5, and 50 leaves 0 and 10.
TEST(CutOffValues, LowersZminToTheReplacementButNeverRaisesZmax) {
    struct limits {
        double zmin, zmax;
        float replacement;
        double new_zmin;
    };
    // In the last row 0.1f widens to slightly more than the double 0.1, so zmin must keep its
    // exact old value instead of taking the widened one.
    for (const limits& k : std::vector<limits>{
             {0, 10, -5.0f, -5}, {0, 10, 50.0f, 0}, {0, 10, 0.0f, 0}, {0.1, 10, 0.1f, 0.1}}) {
        value_grid values(1, 1, 3.0f);
        grid_header header;
        header.nrows = 1;
        header.ncols = 1;
        header.zmin = k.zmin;
        header.zmax = k.zmax;
        cut_off_values(values, header, 4.0f, k.replacement);
        EXPECT_EQ(header.zmin, k.new_zmin) << k.replacement;
        EXPECT_EQ(header.zmax, k.zmax);
        EXPECT_EQ(values(0, 0), k.replacement);
    }
}

TEST(NumberPrompt, AsksAgainUntilANumberOrAnEmptyAnswer) {
    struct dialogue {
        std::vector<std::optional<std::string>> answers;  // nullopt: cancelled
        std::optional<float> value;
        std::size_t prompts;
    };
    // An empty answer ends the prompt, but one of blanks is asked again. The comma in 1,5 and the
    // overflow of float by 1e40 are refused as well, so that dialogue takes five prompts to reach
    // 0.1.
    const std::vector<dialogue> cases = {
        {{"12.5"}, 12.5f, 1},         {{" -3 "}, -3.0f, 1},
        {{"1E2"}, 100.0f, 1},         {{"abc", "1,5", "  ", "1e40", "0.1"}, 0.1f, 5},
        {{""}, std::nullopt, 1},      {{std::nullopt}, std::nullopt, 1},
        {{"x", ""}, std::nullopt, 2},
    };
    for (const dialogue& d : cases) {
        scripted_platform ui;
        for (const auto& a : d.answers) a ? ui.answer_input(*a) : ui.cancel_input();
        EXPECT_EQ(ask_single_number(ui, "Value cut off"), d.value);
        const auto prompts = prompts_of(ui);
        EXPECT_EQ(prompts.size(), d.prompts);
        for (const auto& e : ui.events()) {
            EXPECT_EQ(e.text, "Value cut off");
            EXPECT_EQ(e.title, "");
        }
        EXPECT_TRUE(ui.message_texts().empty());
    }
}

// An ESRI grid whose NODATA cells lie below the threshold; rows north first.
const std::string esri_input =
    "ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n"
    "-9999 2 3\r\n3.5 -9999 7\r\n";

struct cutoff_run {
    temp_dir dir;
    scripted_platform ui;
    program_state state;
    command_status status = command_status::done;
};

// Cells 2 and -9999 lie below 3 and become -20; the 3 stays. The Surfer text lists the southern
// row first, so the ESRI rows come out swapped, and its limits are cell centres: a corner of 0
// with cells of 10 gives 5 to 25 and 5 to 15.
TEST(CutoffCommand, ReplacesTheValuesBelowTheThresholdAndWritesTheGrid) {
    cutoff_run c;
    c.ui.answer_file(c.dir.write("in.asc", esri_input));
    c.ui.answer_input("3");
    c.ui.answer_input("-20");
    c.ui.answer_file(c.dir.file("out.grd"));

    EXPECT_EQ(command_cutoff(c.state, c.ui), command_status::done);

    // zmin of the ESRI grid was its NODATA value, -9999: not lowered to -20.
    EXPECT_EQ(read_bytes(c.dir.file("out.grd")),
              "DSAA\r\n 3  2 \r\n 5  25 \r\n 5  15 \r\n-9999  7 \r\n"
              "3.5\t-20.0\t7.0\t\r\n-20.0\t-20.0\t3.0\t\r\n");
    EXPECT_EQ(prompts_of(c.ui), (std::vector<std::string>{"Value cut off", "New value"}));
    const auto dialogs = dialogs_of(c.ui);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].mode, 1);
    EXPECT_EQ(dialogs[0].title, "Open source point grid file");
    EXPECT_EQ(dialogs[0].filter, grid_filter);
    EXPECT_EQ(dialogs[0].default_extension, "grd");
    EXPECT_EQ(dialogs[1].mode, 2);
    EXPECT_EQ(dialogs[1].title, "Save border cliff source point grid file");
    EXPECT_EQ(dialogs[1].filter, grid_filter);
    EXPECT_EQ(dialogs[1].default_extension, "grd");
    EXPECT_EQ(dialogs[1].proposed_name, "");
    EXPECT_TRUE(ends_with_end_progress(c.ui));
    EXPECT_TRUE(c.ui.message_texts().empty());
}

TEST(CutoffCommand, AReplacementBelowZminLowersItInTheWrittenHeader) {
    cutoff_run c;
    c.state.source_grid.ready = true;  // codes of an earlier command are not written
    c.ui.answer_file(
        c.dir.write("in.grd", surfer_text("3 2", "0 20", "0 10", "1 6", {"1 2 3", "4 5 6"})));
    c.ui.answer_input("2");
    c.ui.answer_input("-1");
    c.ui.answer_file(c.dir.file("out.asc"));

    EXPECT_EQ(command_cutoff(c.state, c.ui), command_status::done);
    EXPECT_FALSE(c.state.source_grid.ready);

    // As ESRI, a -1 is written as the NODATA value: here the Surfer blank.
    const std::string written = read_bytes(c.dir.file("out.asc"));
    // Only the 1 lies below 2. ESRI rows run north first, so its row comes last here.
    const std::string rows = "4.0\t5.0\t6.0\t\r\n1.70141E+38\t2.0\t3.0\t\r\n";
    // The sizes are unsigned, so without this check a short file would make the subtraction below
    // wrap round.
    ASSERT_GE(written.size(), rows.size());
    EXPECT_EQ(written.substr(written.size() - rows.size()), rows);

    // A replacement above zmax: 100 goes into the cell, yet the header keeps the limits 1 and 6.
    cutoff_run s;
    s.ui.answer_file(
        s.dir.write("in.grd", surfer_text("3 2", "0 20", "0 10", "1 6", {"1 2 3", "4 5 6"})));
    s.ui.answer_input("2");
    s.ui.answer_input("100");
    s.ui.answer_file(s.dir.file("out.grd"));
    EXPECT_EQ(command_cutoff(s.state, s.ui), command_status::done);
    EXPECT_EQ(read_bytes(s.dir.file("out.grd")),
              "DSAA\r\n 3  2 \r\n 0  20 \r\n 0  10 \r\n 1  6 \r\n"
              "100.0\t2.0\t3.0\t\r\n4.0\t5.0\t6.0\t\r\n");
}

TEST(CutoffCommand, AnEmptyFirstAnswerEndsWithoutTheSecondPromptOrAFile) {
    for (const bool cancelled : {true, false}) {
        cutoff_run c;
        c.ui.answer_file(c.dir.write("in.asc", esri_input));
        cancelled ? c.ui.cancel_input() : c.ui.answer_input("");
        c.ui.answer_file(c.dir.file("out.grd"));

        EXPECT_EQ(command_cutoff(c.state, c.ui), command_status::stopped);
        EXPECT_EQ(prompts_of(c.ui), std::vector<std::string>{"Value cut off"});
        EXPECT_EQ(dialogs_of(c.ui).size(), 1u);
        EXPECT_EQ(files_in(c.dir), std::vector<std::string>{"in.asc"});
        // The input had six cells, so four show that its grid no longer sits in the state.
        EXPECT_EQ(c.state.source_grid.values.size(), 4u);  // released
    }
}

TEST(CutoffCommand, AnEmptySecondAnswerEndsAndANonNumericOneAsksAgain) {
    cutoff_run c;
    c.ui.answer_file(c.dir.write("in.asc", esri_input));
    c.ui.answer_input("five");
    c.ui.answer_input("5");
    c.ui.answer_input("zero");
    c.ui.answer_input("");

    EXPECT_EQ(command_cutoff(c.state, c.ui), command_status::stopped);
    EXPECT_EQ(prompts_of(c.ui), (std::vector<std::string>{"Value cut off", "Value cut off",
                                                          "New value", "New value"}));
    EXPECT_TRUE(c.ui.message_texts().empty());
    EXPECT_EQ(dialogs_of(c.ui).size(), 1u);
    EXPECT_EQ(c.state.source_grid.values.size(), 4u);
}

TEST(CutoffCommand, CancelledSaveKeepsTheChangedValues) {
    cutoff_run c;
    c.ui.answer_file(c.dir.write("in.asc", esri_input));
    c.ui.answer_input("3");
    c.ui.answer_input("0");

    // No answer is queued for the save dialog, which counts as a cancel.
    EXPECT_EQ(command_cutoff(c.state, c.ui), command_status::stopped);
    EXPECT_EQ(dialogs_of(c.ui).size(), 2u);
    EXPECT_EQ(files_in(c.dir), std::vector<std::string>{"in.asc"});
    // Row 0 is the southern one, so row 1 holds the first line of the input, -9999 2 3.
    EXPECT_EQ(c.state.source_grid.values(1, 0), 0.0f);  // was -9999
    EXPECT_EQ(c.state.source_grid.values(1, 2), 3.0f);  // the threshold stays
    EXPECT_EQ(count_of(c.ui, event_kind::end_progress), 0);
}

TEST(CutoffCommand, EndsAtACancelledOrMissingInputWithoutPrompting) {
    for (const bool missing : {false, true}) {
        cutoff_run c;
        // Without a queued file the open dialog is cancelled; with a missing one it names a file
        // that cannot be read, and that alone brings a message.
        if (missing) c.ui.answer_file(c.dir.file("none.asc"));
        c.ui.answer_input("3");
        EXPECT_EQ(command_cutoff(c.state, c.ui), command_status::stopped);
        EXPECT_TRUE(prompts_of(c.ui).empty());
        EXPECT_EQ(c.ui.message_texts().size(), missing ? 1u : 0u);
    }
}

}  // namespace
}  // namespace velmora::testing
