/*
 * Checks the text that terminal_platform and its helper functions write to a stream. The helpers
 * that build a message, a progress line and a progress step are tested by themselves first. The
 * object tests then pass in a string stream and a fake clock, make a sequence of calls and compare
 * the bytes written. The order of calls matters there, since a progress line still on screen has
 * to be erased before other text follows.
 */
#include "cli/terminal_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/chosen_names.h"
#include "cli/terminal_text.h"

namespace velmora::cli {
namespace {

// A title goes in front of the text with a colon, except that an empty title or VELMORA adds
// nothing and an empty text leaves the title alone. \r and \r\n each become one line end, and a
// text that already ends in one gets no second.
TEST(TerminalMessage, WritesOneBlockPerBoxWithItsOwnTitle) {
    struct row {
        std::string text, title, expected;
    };
    const row rows[] = {
        {" Incopatible DTM and source files: not same areas!", "",
         " Incopatible DTM and source files: not same areas!\n"},
        {"File opening error!", "VELMORA", "File opening error!\n"},
        {"DTM file does not exists!\rCone slope not numeric!", "Error",
         "Error: DTM file does not exists!\nCone slope not numeric!\n"},
        {"\rCone slope not numeric!", "Error", "Error: \nCone slope not numeric!\n"},
        {"Method option must be set in the range 0-3!/p/a.prc\n", "Erreur de lecture",
         "Erreur de lecture: Method option must be set in the range 0-3!/p/a.prc\n"},
        {"", "Value of the value are > 360° in file: src.asc",
         "Value of the value are > 360° in file: src.asc\n"},
        {"a\r\nb", "", "a\nb\n"},
    };
    for (const row& r : rows) EXPECT_EQ(terminal_message(r.text, r.title), r.expected) << r.text;
}

TEST(ProgressLine, ShowsTextPercentageAndElapsedTime) {
    EXPECT_EQ(progress_line("Nb line: 5 / 10", 16000, 3.7, 0), "Nb line: 5 / 10  50%  0:03");
    EXPECT_EQ(progress_line("Read: dem.asc", 0, 125, 0), "Read: dem.asc  0%  2:05");
    EXPECT_EQ(progress_line("Save file: x", 32000, 0, 0), "Save file: x  100%  0:00");
    EXPECT_EQ(progress_line("abcdef", 0, 0, 4), "abcd");
    // A cut never splits a character of several bytes.
    EXPECT_EQ(progress_line("ab°", 0, 0, 3), "ab");
}

// Positions out of range are clamped: -3 gives 0 and 40000 gives 100, while 320 of 32000 gives 1.
// \r and \n are replaced one by one, which is why a\r\nb comes out with two spaces.
TEST(ProgressStepLine, IsPercentageTabAndTextOnALineOfItsOwn) {
    EXPECT_EQ(progress_step_line("Nb line: 5 / 10", 16000), "50\tNb line: 5 / 10\n");
    EXPECT_EQ(progress_step_line("Read: dem.asc", -3), "0\tRead: dem.asc\n");
    EXPECT_EQ(progress_step_line("Save file: x", 40000), "100\tSave file: x\n");
    // A line end inside the text would start a false message line.
    EXPECT_EQ(progress_step_line("Read: a\r\nb.asc", 320), "1\tRead: a  b.asc\n");
}

struct fake_clock {
    double now = 100;
    // The returned function points to this object and reads now at each call, so a test moves time
    // by changing the field. The object must stay in place while the platform uses it.
    terminal_platform::clock_function function() {
        return [this] { return now; };
    }
};

TEST(TerminalPlatform, WithoutProgressWritesNothingButMessages) {
    std::ostringstream err;
    fake_clock clock;
    {
        terminal_platform ui(err, {}, clock.function());
        ui.show_progress("Read: dem.asc", 0, true);
        ui.show_message("File opening error!", message_icon::none);
        ui.show_progress("Nb line: 1 / 2", 32000, true);
        ui.end_progress();
    }
    EXPECT_EQ(err.str(), "File opening error!\n");
}

TEST(TerminalPlatform, ProgressLineRewritesItselfAndMakesRoomForMessages) {
    std::ostringstream err;
    fake_clock clock;
    terminal_platform::settings how;
    how.progress = true;
    terminal_platform ui(err, how, clock.function());
    // Carriage return to the first column, then the ANSI sequence that clears to the end of the
    // line.
    const std::string erase = "\r\033[K";

    ui.show_progress("Nb line: 0 / 3", 0, true);
    EXPECT_EQ(err.str(), erase + "Nb line: 0 / 3  0%  0:00");
    err.str("");
    clock.now += 0.05;  // too soon: the line stays as it is
    ui.show_progress("Nb line: 1 / 3", 10667, true);
    EXPECT_EQ(err.str(), "");
    // Time is now 102.05, so 2.05 seconds show as 0:02; 21333 of 32000 is 66.67, rounded to 67%.
    clock.now += 2;
    ui.show_progress("Nb line: 2 / 3", 21333, true);
    EXPECT_EQ(err.str(), erase + "Nb line: 2 / 3  67%  0:02");
    err.str("");
    ui.show_message("boom", message_icon::critical);
    EXPECT_EQ(err.str(), erase + "boom\n");
    err.str("");
    ui.show_progress("Save file: out.asc", 0, true);  // drawn at once after a message
    EXPECT_EQ(err.str(), erase + "Save file: out.asc  0%  0:02");
    err.str("");
    ui.show_progress("", 0, true);  // the readers' empty text clears the line
    EXPECT_EQ(err.str(), erase);
    err.str("");
    ui.end_progress();  // nothing left to clear
    EXPECT_EQ(err.str(), "");
    ui.show_progress("x", 0, true);
    err.str("");
    ui.end_progress();
    EXPECT_EQ(err.str(), erase);
}

TEST(TerminalPlatform, ProgressLinesWriteEveryChangedStepWithoutWaiting) {
    std::ostringstream err;
    // This clock never moves, so each new step must be written without the minimum interval that
    // the rewritten line has.
    fake_clock clock;
    terminal_platform::settings how;
    how.progress_lines = true;
    {
        terminal_platform ui(err, how, clock.function());
        ui.show_progress("Nb line: 0 / 3", 0, true);
        ui.show_progress("Nb line: 0 / 3", 0, true);  // the same step: not repeated
        ui.show_progress("Nb line: 1 / 3", 10667, true);
        ui.show_progress("", 0, true);         // the readers' clearing call
        ui.show_progress("hidden", 0, false);  // nor a hidden gauge
        ui.show_message("boom", message_icon::critical);
        ui.show_progress("Nb line: 2 / 3", 21333, true);
        ui.end_progress();
    }
    EXPECT_EQ(err.str(), "0\tNb line: 0 / 3\n33\tNb line: 1 / 3\nboom\n67\tNb line: 2 / 3\n");
}

TEST(TerminalPlatform, AWarningIsALineOfItsOwnInEveryProgressMode) {
    const std::string erase = "\r\033[K";
    struct row {
        const char* what;
        bool progress, lines;
        std::string expected;
    };
    const row rows[] = {
        {"quiet", false, false, "Warning: out.asc: the reach touches the frame\n"},
        // The progress line makes room first and is drawn again at once.
        {"progress line", true, false,
         erase + "Nb line: 0 / 3  0%  0:00" + erase +
             "Warning: out.asc: the reach touches the frame\n" + erase +
             "Nb line: 1 / 3  33%  0:00"},
        // A reader splitting the stream by lines tells it from a step by its start.
        {"progress lines", false, true,
         "0\tNb line: 0 / 3\nWarning: out.asc: the reach touches the frame\n33\tNb line: 1 / 3\n"},
    };
    for (const row& r : rows) {
        std::ostringstream err;
        fake_clock clock;
        terminal_platform::settings how;
        how.progress = r.progress;
        how.progress_lines = r.lines;
        terminal_platform ui(err, how, clock.function());
        ui.show_progress("Nb line: 0 / 3", 0, true);
        // The line end pair becomes a single space here, unlike in progress_step_line, which
        // leaves two.
        ui.show_warning("out.asc: the reach\r\ntouches the frame");
        ui.show_progress("Nb line: 1 / 3", 10667, true);
        EXPECT_EQ(err.str(), r.expected) << r.what;
    }
}

// An opened name is kept as given. A saved name is made absolute from the current folder and gets
// the default extension if it has none: grd and .ASC both yield one dot, an empty extension adds
// nothing, and /data/out.asc keeps its own ending.
TEST(TerminalPlatform, NamesReadAsTheDialogHandsThemBackAndDialogsAreCancelled) {
    EXPECT_EQ(opened_name("/data/a.prc"), "/data/a.prc");
    EXPECT_EQ(saved_name("relative/out", "grd"),
              (std::filesystem::current_path() / "relative/out.grd").string());
    EXPECT_EQ(saved_name("/data/out", ".ASC"), "/data/out.ASC");
    EXPECT_EQ(saved_name("/data/out", ""), "/data/out");
    EXPECT_EQ(saved_name("/data/out.asc", "grd"), "/data/out.asc");

    std::ostringstream err;
    terminal_platform ui(err, {});
    file_request open;
    open.mode = 1;
    open.default_extension = "grd";
    // Both calls come back as a cancel, and the empty stream shows that no prompt was printed.
    EXPECT_EQ(ui.ask_file(open).result, file_choice::outcome::cancelled);
    EXPECT_EQ(ui.input_box("Value cut off", "", ""), std::nullopt);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace velmora::cli
