// Project files made to break the Open command. Each must stop the reading
// with a message that says what is wrong and leave the window empty, and
// never crash, hang or allocate beyond what the file holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/project_commands.h"
#include "platform/scripted_platform.h"
#include "project/text_file.h"
#include "prompts/project_prompts.h"
#include "support/permission_guard.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// These two lines alone make a file that opens, so a case built on them fails for its faulty line
// and not for a missing key.
const std::string choices = "Method:\t0\r\nAngle_option:\t0\r\n";
// Expected for a line that is not one key, one TAB and one value. The file's path and a line feed
// follow it in the box.
const std::string wrong_count = "In correct number of parmeter in the file: ";

// Every byte value, NUL and the line ends included, several times over.
std::string binary_garbage() {
    // 91 is odd, so within a round b * 91 modulo 256 takes each byte value once: 0, 91, 182, then
    // 273 - 256 = 17. Sixteen rounds give 4096 bytes, the same ones on every run.
    std::string bytes;
    for (int round = 0; round < 16; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 91 + round) & 0xFF);
    return bytes;
}

struct hostile_case {
    const char* name;
    // A std::string and not a C string, because some cases hold NUL bytes.
    std::string bytes;
    std::string reason;  // shown in the "Erreur de lecture" box before the path
};

std::vector<hostile_case> hostile_cases() {
    // The NUL case gives its length, 12, because a string built from the literal alone would end
    // at the NUL after 9 characters. 10^12 fits a double and fails on the range, while 1e400 and
    // 1e309 exceed a double and count as not numeric. With lone CRs the whole text is a single
    // line holding two TABs, hence the wrong count.
    return {
        {"empty file", "", "Missing parameter Method: in the file: "},
        {"binary garbage", binary_garbage(), wrong_count},
        {"NUL bytes in a value", std::string("Method:\t0\0\r\n", 12) + choices,
         "Method option is not a number (0-3)!"},
        {"a choice of 10^12", "Method:\t1000000000000\r\n",
         "Method option must be set in the range 0-3!"},
        {"a choice beyond double precision", "Angle_option:\t1e400\r\n",
         "Angle option is not a number (0-3)!"},
        {"a negative choice", "Use_all_values:\t-1\r\n", "Use all value must be set to 1 or 0!"},
        {"a negative mass", choices + "Mean_bloc_mass:\t-0.5\r\n", "Invalid mean block mass: -0.5"},
        {"NaN cone slope", choices + "Cone_angle:\tnan\r\n", "Cone slope factor is not numeric!"},
        {"infinite speed factor", choices + "Speed_factor:\tinf\r\n",
         "Speed factor is not numeric!"},
        {"a speed factor beyond double precision", choices + "Speed_factor:\t1e309\r\n",
         "Speed factor is not numeric!"},
        {"a huge direction", choices + "Direction_angle:\t1e300\r\n",
         "Angle option must be set in the range 0-360°!"},
        {"a file ending inside a key", choices + "Cone_an", wrong_count},
        {"a file ending after the TAB", "Method:\t", "Method option is not a number (0-3)!"},
        {"a value with two TABs", "Comment:\ta\tb\r\n" + choices, wrong_count},
        {"lines ended by lone CRs", "Method:\t0\rAngle_option:\t0\r", wrong_count},
    };
}

// The state and the platform start fresh for each case, so the boxes counted later come from that
// case alone.
struct open_outcome {
    command_status status;
    program_state state;
    scripted_platform ui;
};

void open_project(open_outcome& r, const std::string& path) {
    // The answer must be queued before the command runs, because the command asks for the file as
    // it goes.
    r.ui.answer_file(path);
    r.status = command_open(r.state, r.ui);
}

TEST(HostileProjectFiles, EachStopsTheReadingWithItsMessage) {
    temp_dir dir;
    for (const hostile_case& c : hostile_cases()) {
        SCOPED_TRACE(c.name);
        std::string path = dir.write("hostile.prc", c.bytes);
        open_outcome r;
        open_project(r, path);
        EXPECT_EQ(r.status, command_status::stopped);
        auto boxes = r.ui.messages();
        // An assertion that ends the test here, since the next lines index the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.reason + path + "\n");
        EXPECT_EQ(boxes[0].title, "Erreur de lecture");
        EXPECT_EQ(boxes[0].icon, message_icon::critical);
        // Equal to default fields: nothing read before the fault has reached the window.
        EXPECT_EQ(r.state.fields, window_fields{});
    }
}

// Here the system refuses the file before its content matters. The box then holds only the
// system's text, without the path, under the program's title and not the reading error's.
TEST(HostileProjectFiles, FilesThatCannotBeReadShowTheSystemsText) {
    temp_dir dir;
    fs::create_directory(dir.file("folder.prc"));
    const std::string locked = dir.write("locked.prc", choices);
    // With no permission bits set, opening fails for an ordinary user. The superuser is not bound
    // by these bits, which is why the test may be skipped below.
    fs::permissions(locked, fs::perms::none);
    struct row {
        std::string path;
        std::string text;
    };
    // The last path treats a plain file as if it were a folder.
    for (const row& c :
         {row{dir.file("folder.prc"), "Is a directory"}, row{locked, "Permission denied"},
          row{dir.file("locked.prc/inside.prc"), "Not a directory"}}) {
        SCOPED_TRACE(c.path);
        open_outcome r;
        {
            // The guard lives only in this block, so it has ended before the results are checked.
            // A skip leaves the whole test, not just this row.
            permission_guard guard;
            if (!guard.binding()) GTEST_SKIP() << "the superuser's file rights cannot be dropped";
            open_project(r, c.path);
        }
        EXPECT_EQ(r.status, command_status::stopped);
        auto boxes = r.ui.messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].title, "VELMORA");
        EXPECT_EQ(r.state.fields, window_fields{});
    }
}

// A source that could feed the reader without end or keep it waiting is
// refused at once: a device, a pipe nothing writes into, a file past 1 MB.
TEST(HostileProjectFiles, OnlyARegularFileOfAProjectsSizeIsRead) {
    temp_dir dir;
    const std::string fifo = dir.file("fifo.prc");
    // Opening a pipe for reading normally waits until a writer appears, and here none ever does,
    // so a reader that opened it plainly would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Exceeds the limit by the 28 bytes of the choices and the 9 of the comment key with its TAB.
    const std::string large =
        dir.write("large.prc", choices + "Comment:\t" + std::string(largest_project_file, 'x'));
    // Exactly at the limit, so it is accepted for reading and then stops at its first blank line
    // with the wrong-count message. This shows that the limit itself is still allowed.
    const std::string limit =
        dir.write("limit.prc", choices + std::string(largest_project_file - choices.size(), '\n'));
    struct row {
        std::string path;
        std::string text;
    };
    for (const row& c : {row{"/dev/zero", "/dev/zero: not a regular file"},
                         row{fifo, fifo + ": not a regular file"},
                         row{large, large + ": larger than a project file can be (1 MB)"},
                         row{limit, wrong_count + limit + "\n"}}) {
        SCOPED_TRACE(c.path);
        open_outcome r;
        open_project(r, c.path);
        EXPECT_EQ(r.status, command_status::stopped);
        EXPECT_EQ(r.ui.message_texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(r.state.fields, window_fields{});
    }
}

// Refused by its size before a line of it is read.
TEST(HostileProjectFiles, AHundredMegabyteLineIsRefused) {
    temp_dir dir;
    const std::string path = dir.file("long.prc");
    {
        // Binary mode writes the line ends as given. The block closes the stream, so all bytes are
        // in the file before the command opens it.
        std::ofstream out(path, std::ios::binary);
        // The key has no TAB after it, so a reader that did get to this line would report a wrong
        // count and not the size.
        out << choices << "Comment:";
        // Writing one piece of 1 MiB a hundred times avoids holding the whole line in memory.
        const std::string piece(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        out << "\r\nCone_angle:\t30\r\n";
    }
    open_outcome r;
    open_project(r, path);
    EXPECT_EQ(r.status, command_status::stopped);
    EXPECT_EQ(r.ui.message_texts(),
              std::vector<std::string>{path + ": larger than a project file can be (1 MB)"});
    EXPECT_EQ(r.state.fields, window_fields{});
}

}  // namespace
}  // namespace velmora
