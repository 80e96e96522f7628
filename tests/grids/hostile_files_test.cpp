// Files made to break the grid readers. Each must end in a failed read with
// a message that says what is wrong, and never in a crash, a hang or an
// allocation sized by what the file claims rather than by what it holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grid_file_fixture.h"
#include "grids/grid_messages.h"
#include "support/permission_guard.h"

namespace velmora {
namespace {

// Stands last wherever reading fails before the values, as in each header case below; a refused
// data value brings its own message alone.
const std::string opening = "File opening error!";
// The leading space and the double space belong to the expected text: message lists are compared
// whole, so tidying this string breaks the Surfer garbage cases.
const std::string surfer_first = " Incorrect first  header line!";

// Takes the counts and the cell size as text, so that a case can put "1e12", "-3" or "nan" where a
// number belongs. It ends with a complete line, so data can be appended directly.
std::string esri_header(const std::string& ncols, const std::string& nrows,
                        const std::string& cellsize = "10") {
    return "ncols " + ncols + "\r\nnrows " + nrows +
           "\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize " + cellsize + "\r\n";
}

// The size string holds both counts on one line, columns first, so "3 2" goes with three values in
// each of two rows. The y limits stay fixed; only the size, x and z lines can be made faulty.
std::string surfer_header(const std::string& size, const std::string& x = "100 120",
                          const std::string& z = "0 5") {
    return "DSAA\r\n" + size + "\r\n" + x + "\r\n200 210\r\n" + z + "\r\n";
}

// Every byte value, NUL and the line ends included, several times over.
std::string binary_garbage() {
    std::string bytes;
    // 37 is odd, so multiplying by it modulo 256 maps the 256 values of b onto 256 different
    // bytes, and adding the round only shifts them. Each round thus holds every byte value once,
    // and 64 rounds give 16384 bytes. The first byte is 255 * 37 = 9435, which masks to 219.
    for (int round = 0; round < 64; ++round)
        for (int b = 255; b >= 0; --b) bytes += static_cast<char>((b * 37 + round) & 0xFF);
    return bytes;
}

// One file to write and the exact messages its reading must bring. The content is a std::string
// because the garbage cases contain NUL bytes, at which a C string would end.
struct hostile_case {
    const char* name;
    const char* file_name;  // its ending picks the reader
    std::string bytes;
    std::vector<std::string> messages;  // every message box, in order
};

std::vector<hostile_case> hostile_cases() {
    // Complete data for three columns and two rows. Behind a header of that size nothing but the
    // altered header field can cause the refusal.
    const std::string six = "1 2 3\r\n4 5 6\r\n";
    return {
        {"empty ESRI file", "empty.asc", "", {"Invalid number of header lines!", opening}},
        {"empty Surfer file", "empty.grd", "", {"The file ends inside its header!", opening}},
        {"empty file of another ending",
         "empty.dat",
         "",
         {"The file ends inside its header!", "Invalid number of header lines!", opening}},
        {"binary garbage as ESRI",
         "noise.asc",
         binary_garbage(),
         {" Incorrect header in line  2!", opening}},
        {"binary garbage as Surfer", "noise.grd", binary_garbage(), {surfer_first, opening}},
        {"binary garbage of another ending",
         "noise.bin",
         binary_garbage(),
         {surfer_first, " Incorrect header in line  2!", opening}},

        // Sizes a file cannot back: refused before any grid is allocated.
        {"ESRI header of 10^12 cells",
         "huge.asc",
         esri_header("1000000", "1000000") + six,
         {"The grid has too many cells!", opening}},
        {"Surfer header of 10^12 cells",
         "huge.grd",
         surfer_header("1000000 1000000") + six,
         {"The grid has too many cells!", opening}},
        {"ESRI size beyond 32 bits",
         "wide.asc",
         esri_header("1e12", "1") + six,
         {"In header the number of columns or rows is out of range!", opening}},
        {"Surfer size beyond 32 bits",
         "wide.grd",
         surfer_header("1e12 2") + six,
         {"In header the number of columns or rows is out of range!", opening}},
        {"ESRI header of 1.6 billion cells in a small file",
         "big.asc",
         esri_header("40000", "40000") + six,
         {"The file is too small for the number of cells in its header!", opening}},
        {"Surfer header of 1.6 billion cells in a small file",
         "big.grd",
         surfer_header("40000 40000") + six,
         {"The file is too small for the number of cells in its header!", opening}},

        {"ESRI negative column count",
         "neg.asc",
         esri_header("-3", "2") + six,
         {"In header the number of columns or rows is below 1!", opening}},
        {"ESRI zero row count",
         "zero.asc",
         esri_header("3", "0") + six,
         {"In header the number of columns or rows is below 1!", opening}},
        {"ESRI zero cell size",
         "flat.asc",
         esri_header("3", "2", "0") + six,
         {"In header the cell size is not above 0!", opening}},
        {"ESRI negative cell size",
         "back.asc",
         esri_header("3", "2", "-10") + six,
         {"In header the cell size is not above 0!", opening}},
        {"Surfer negative size",
         "neg.grd",
         surfer_header("-3 2") + six,
         {" Too small points number!", opening}},
        {"Surfer zero size",
         "zero.grd",
         surfer_header("3 0") + six,
         {" Too small points number!", opening}},

        {"ESRI value NaN",
         "nan.asc",
         esri_header("3", "2") + "1 2 nan\r\n4 5 6\r\n",
         {"Data value is not a finite number!"}},
        {"ESRI value infinite",
         "inf.asc",
         esri_header("3", "2") + "1 2 3\r\n4 -inf 6\r\n",
         {"Data value is not a finite number!"}},
        {"Surfer value NaN",
         "nan.grd",
         surfer_header("3 2") + "NaN 1 2\r\n3 4 5\r\n",
         {"Data value is not a finite number!"}},
        {"Surfer value infinite",
         "inf.grd",
         surfer_header("3 2") + "0 1 2\r\n3 4 INF\r\n",
         {"Data value is not a finite number!"}},
        {"ESRI cell size NaN",
         "nansize.asc",
         esri_header("3", "2", "nan") + six,
         {"In header the number of rows or lines are incorrect!", opening}},
        {"Surfer x limits infinite",
         "infx.grd",
         surfer_header("3 2", "-inf inf") + six,
         {"In header min or max. X ar Incorrect!", opening}},
        {"ESRI value beyond single precision",
         "wide.asc",
         esri_header("3", "2") + "1 2 3\r\n4 5 3.5e38\r\n",
         {"Data value beyond the single precision range!"}},
        {"Surfer value beyond single precision",
         "wide.grd",
         surfer_header("3 2") + "0 1 -1e39\r\n3 4 5\r\n",
         {"Data value beyond the single precision range!"}},
        {"Surfer z limit beyond single precision",
         "widez.grd",
         surfer_header("3 2", "100 120", "0 1e39") + six,
         {"In header a number is beyond the single precision range!", opening}},

        {"ESRI file ending inside its header",
         "cut.asc",
         "ncols 3\r\nnrows 2\r\nxllcorner 1",
         {"Invalid number of header lines!", opening}},
        {"ESRI file ending inside a keyword",
         "cut2.asc",
         esri_header("3", "2").substr(0, 40),
         {" Incorrect header in line  4!", opening}},
        {"Surfer file ending inside a header line",
         "cut.grd",
         "DSAA\r\n3 2\r\n100 120\r\n20",
         {" Incorrect fourth header line!", opening}},
        {"Surfer file ending between header lines",
         "cut1.grd",
         "DSAA\r\n3 2\r\n100 120\r\n",
         {"The file ends inside its header!", opening}},
        {"Surfer file ending after the tag",
         "cut2.grd",
         "DSAA",
         {"The file ends inside its header!", opening}},
    };
}

// Runs the whole table with expectations that do not stop the loop, so one run reports each
// failing case under its name.
TEST(HostileGridFiles, EachFailsWithAClearMessage) {
    for (const hostile_case& c : hostile_cases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since the table uses the names wide.asc and wide.grd twice.
        temp_dir dir;
        auto r = testing::read_text(dir, c.file_name, c.bytes);
        EXPECT_FALSE(r.ok);
        // Compares the whole list, so a missing, additional or reordered message fails as well as
        // a wrong one.
        EXPECT_EQ(r.ui.message_texts(), c.messages);
        // The cases refused at a data value have 3 x 2 headers, so a grid left at full size would
        // hold 6 cells and exceed this bound.
        EXPECT_LE(r.values.size(), 4u);  // nothing or the released stub
        // A failed read must also leave the progress display cleared: no status text here and the
        // gauge back at 0 below.
        EXPECT_EQ(r.ui.status_text(), "");
        EXPECT_EQ(r.ui.gauge(), 0);
    }
}

// A line of 100 MB, written in pieces so the test never holds it whole.
std::string write_long_line(const temp_dir& dir, const std::string& name, const std::string& before,
                            char filler, const std::string& after) {
    const std::string path = dir.file(name);
    // Binary mode keeps the CR LF pairs and the filler byte for byte as given.
    std::ofstream out(path, std::ios::binary);
    out << before;
    // One piece is 1 << 20 = 1048576 bytes; a hundred of them make a run of 104857600 filler
    // bytes.
    const std::string piece(1 << 20, filler);
    for (int i = 0; i < 100; ++i)
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    out << after;
    // The stream is flushed and closed when it goes out of scope here, so the caller finds the
    // file complete.
    return path;
}

// Puts the endless line where the readers take different paths: in the first header line, inside
// one data field and as a line of separators alone. Each must be refused with the message of that
// place.
TEST(HostileGridFiles, AHundredMegabyteLineIsRefused) {
    temp_dir dir;
    struct row {
        const char* name;
        std::string before;
        char filler;
        std::string after;
        std::vector<std::string> messages;
    };
    // In the two field rows the number of fields matches the header, 2 for 2 x 1 and 4 for 2 x 2,
    // so the length of the first field is the only fault. Although it consists of digits, it
    // counts as not numeric rather than as out of range. The separators row likewise has all four
    // values, and only the line of semicolons between them is refused.
    for (const row& c : std::vector<row>{
             {"long.asc",
              "",
              'x',
              "\r\n" + esri_header("1", "1") + "5\r\n",
              {" Incorrect header in line  1!", opening}},
             {"long.grd",
              "",
              '7',
              "\r\n3 2\r\n",
              {" Incorrect first line header header!", opening}},
             {"field.asc", esri_header("2", "1"), '1', " 2\r\n", {"Data not numeric!"}},
             {"field.grd", surfer_header("2 2"), '9', " 1 2 3\r\n", {"Data not numeric!"}},
             {"separators.grd",
              surfer_header("2 2") + "1 2\r\n",
              ';',
              "\r\n3 4\r\n",
              {"Invalid number IN FILE!"}},
         }) {
        SCOPED_TRACE(c.name);
        std::string path = write_long_line(dir, c.name, c.before, c.filler, c.after);
        scripted_platform ui;
        value_grid values;
        grid_header header;
        // The reading and the reporting of its outcome must both be done before the messages are
        // compared below.
        EXPECT_FALSE(show_outcome(ui, read_grid(ui, values, header, c.name, path)));
        EXPECT_EQ(ui.message_texts(), c.messages);
        EXPECT_LE(values.size(), 4u);
        // Removed at once, so that the shared folder holds one file of 100 MB at a time instead of
        // five.
        std::filesystem::remove(path);
    }
}

// The ending belongs to neither reader, so both are tried on the folder and each reports the
// failure.
TEST(HostileGridFiles, AFolderOfAnotherEndingIsRefused) {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("folder.dat"));
    scripted_platform ui;
    value_grid values;
    grid_header header;
    EXPECT_FALSE(
        show_outcome(ui, read_grid(ui, values, header, "folder.dat", dir.file("folder.dat"))));
    // The text is the system's own for EISDIR, once for each reader, followed by the opening
    // error.
    EXPECT_EQ(ui.message_texts(),
              (std::vector<std::string>{"Is a directory", "Is a directory", opening}));
}

TEST(HostileGridFiles, AFileWithoutReadPermissionIsRefused) {
    temp_dir dir;
    // A well-formed ESRI grid of one cell, so the .asc file would be readable if its permissions
    // allowed it.
    const std::string grid = esri_header("1", "1") + "5\r\n";
    for (const char* name : {"locked.asc", "locked.grd", "locked.dat"}) {
        SCOPED_TRACE(name);
        std::string path = dir.write(name, grid);
        // Clears all mode bits. The superuser can read such a file regardless, which is why the
        // reading below runs under the guard.
        std::filesystem::permissions(path, std::filesystem::perms::none);
        scripted_platform ui;
        value_grid values;
        grid_header header;
        {
            permission_guard guard;
            // Skipping returns from the whole test, so the remaining names are not tried either.
            if (!guard.binding()) GTEST_SKIP() << "the superuser's file rights cannot be dropped";
            EXPECT_FALSE(show_outcome(ui, read_grid(ui, values, header, name, path)));
        }
        // One refusal for the two endings with a reader of their own; locked.dat gets a second one
        // in front because both readers try to open it.
        std::vector<std::string> expected{"Permission denied", opening};
        if (std::string(name) == "locked.dat")
            expected.insert(expected.begin(), "Permission denied");
        EXPECT_EQ(ui.message_texts(), expected);
    }
}

// A header of 25000 x 25000 cells over a file of 1.25 GB that is one hole
// but for its first block: the holes read as NUL bytes, which hold no value,
// so the file is judged by the bytes it holds and refused before the grid
// (2.5 GB) is allocated.
TEST(HostileGridFiles, ASparseFileIsJudgedByWhatItHolds) {
    temp_dir dir;
    for (const char* name : {"sparse.asc", "sparse.grd"}) {
        SCOPED_TRACE(name);
        const std::string header = std::string(name) == "sparse.asc" ? esri_header("25000", "25000")
                                                                     : surfer_header("25000 25000");
        const std::string path = dir.write(name, header + "1 2 3\r\n");
        // The header claims 25000 x 25000 = 625 million cells, and 1250000000 bytes are two for
        // each, enough for a digit and a separator. A check of the file's length alone would
        // therefore let this header pass. Extending the file this way writes no data.
        std::filesystem::resize_file(path, 1250000000);
        int fd = open(path.c_str(), O_RDONLY);
        // Gives the offset of the first hole. A file system that does not report holes answers
        // with the end of the file, which the comparison below turns into a skip.
        const off_t hole = lseek(fd, 0, SEEK_HOLE);
        close(fd);
        if (hole >= 1250000000) GTEST_SKIP() << "this file system shows no holes";
        scripted_platform ui;
        value_grid values;
        grid_header read_header;
        EXPECT_FALSE(show_outcome(ui, read_grid(ui, values, read_header, name, path)));
        EXPECT_EQ(ui.message_texts(),
                  (std::vector<std::string>{grid_messages::file_too_small, opening}));
        // Stricter than the bound of 4 used above: the refusal comes before any allocation, so not
        // even a stub may be left.
        EXPECT_EQ(values.size(), 0u);
        std::filesystem::remove(path);
    }
}

// Editors put a UTF-8 byte order mark before the first word; an ESRI grid
// reads as without it, under its own ending or another.
TEST(HostileGridFiles, AByteOrderMarkBeforeTheEsriHeaderIsSkipped) {
    temp_dir dir;
    const std::string grid = esri_header("2", "1") + "5 6\r\n";
    for (const char* name : {"bom.asc", "bom.dat"}) {
        SCOPED_TRACE(name);
        auto plain = testing::read_text(dir, name, grid);
        auto marked = testing::read_text(dir, name, "\xEF\xBB\xBF" + grid);
        // Stops here on failure, because the checks below index cells that a refused reading does
        // not have.
        ASSERT_TRUE(marked.ok);
        EXPECT_EQ(marked.ui.message_texts(), plain.ui.message_texts());
        EXPECT_EQ(marked.header.ncols, 2);
        EXPECT_EQ(marked.header.xmin, plain.header.xmin);
        EXPECT_EQ(marked.values(0, 0), plain.values(0, 0));
        // A fixed value besides the comparisons, so that two equally wrong readings cannot pass.
        EXPECT_EQ(marked.values(0, 1), 6.0f);
    }
    // Only a whole mark, and only at the start.
    auto half = testing::read_text(dir, "half.asc", "\xEF\xBB" + grid);
    // With only two of the three mark bytes in front, they stay part of the first word, which is
    // then no longer "ncols".
    EXPECT_FALSE(half.ok);
}

}  // namespace
}  // namespace velmora
