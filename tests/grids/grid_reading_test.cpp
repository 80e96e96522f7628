/*
 * Pins down how read_grid picks a reader from the ending of the path and what the user is shown
 * when reading fails. Grid texts go through read_text, whose result carries the success flag,
 * header, values and the user interface with its messages. Paths that cannot be read go straight
 * to read_grid, with show_outcome turning its result into messages. The order of the messages
 * matters, because it shows which reader ran and which one ran last.
 */
#include "grids/grid_reading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "grid_file_fixture.h"

namespace velmora {
namespace {

using testing::cells_of;
using testing::read_text;

// ESRI text begins with the northern row and Surfer text with the southern, while row 0 in memory
// is the southern one. The same lines "1 2" and "3 4" therefore give the cells 3, 4, 1, 2 here and
// 1, 2, 3, 4 from surfer_grid.
const std::string esri_grid =
    "ncols 2\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n1 2\r\n3 4\r\n";
const std::string surfer_grid = "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n1 4\r\n1 2\r\n3 4\r\n";

TEST(ReadGrid, OtherEndingsAreTriedAsSurferThenAsEsri) {
    temp_dir dir;
    auto esri = read_text(dir, "grid.dat", esri_grid);
    ASSERT_TRUE(esri.ok);
    // The failed Surfer attempt leaves its message behind even though the ESRI attempt then
    // succeeds.
    EXPECT_EQ(esri.ui.message_texts(), std::vector<std::string>{" Incorrect first  header line!"});
    EXPECT_EQ(cells_of(esri.values), (std::vector<float>{3, 4, 1, 2}));
    // Header lines count from 0, so five lines without NODATA_value end at 4.
    EXPECT_EQ(esri.header.last_header_line, 4);

    auto surfer = read_text(dir, "grid", surfer_grid);
    ASSERT_TRUE(surfer.ok);
    EXPECT_TRUE(surfer.ui.message_texts().empty());
    EXPECT_EQ(cells_of(surfer.values), (std::vector<float>{1, 2, 3, 4}));

    auto neither = read_text(dir, "grid.txt", "hello\r\n");
    EXPECT_FALSE(neither.ok);
    EXPECT_EQ(neither.ui.message_texts(),
              (std::vector<std::string>{" Incorrect first line header header!",
                                        " Incorrect header in line  1!", "File opening error!"}));
}

TEST(ReadGrid, TheEndingChoosesTheReaderWithoutFallback) {
    temp_dir dir;
    auto esri_as_grd = read_text(dir, "g.grd", esri_grid);
    EXPECT_FALSE(esri_as_grd.ok);
    EXPECT_EQ(esri_as_grd.ui.message_texts(),
              (std::vector<std::string>{" Incorrect first  header line!", "File opening error!"}));
    auto surfer_as_asc = read_text(dir, "G.ASC", surfer_grid);
    EXPECT_FALSE(surfer_as_asc.ok);
    EXPECT_EQ(surfer_as_asc.ui.message_texts(),
              (std::vector<std::string>{" Incorrect header in line  1!", "File opening error!"}));
}

TEST(ReadGrid, FilesThatCannotBeReadShowThePlatformsDescription) {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("folder.asc"));
    std::filesystem::create_directory(dir.file("folder.grd"));
    struct row {
        std::string path;
        std::string description;
    };
    for (const auto& c : {row{dir.file("missing.asc"), "No such file or directory"},
                          row{dir.file("missing.grd"), "No such file or directory"},
                          row{dir.file("missing.dat"), "No such file or directory"},
                          row{dir.file("folder.asc"), "Is a directory"},
                          row{dir.file("folder.grd"), "Is a directory"}}) {
        SCOPED_TRACE(c.path);
        scripted_platform ui;
        value_grid values;
        grid_header header;
        EXPECT_FALSE(show_outcome(ui, read_grid(ui, values, header, "x", c.path)));
        auto texts = ui.message_texts();
        // Stops the test here, since front() and back() on an empty vector are undefined.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), c.description);
        EXPECT_EQ(texts.back(), "File opening error!");
    }
}

TEST(ReadGrid, UnreadableFileShowsPermissionDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    temp_dir dir;
    std::string path = dir.write("locked.asc", esri_grid);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    scripted_platform ui;
    value_grid values;
    grid_header header;
    EXPECT_FALSE(show_outcome(ui, read_grid(ui, values, header, "locked.asc", path)));
    EXPECT_EQ(ui.message_texts(),
              (std::vector<std::string>{"Permission denied", "File opening error!"}));
}

TEST(ReadGrid, FieldsTooLongToBeNumbersAreRefused) {
    temp_dir dir;
    std::string digits(10000, '1');
    auto r = read_text(dir, "g.asc",
                       "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3 " + digits);
    EXPECT_FALSE(r.ok);
    // A fault in the data gives this one message, while the header fault below also ends in "File
    // opening error!".
    EXPECT_EQ(r.ui.message_texts(), std::vector<std::string>{"Data not numeric!"});
    // A long keyword field is no keyword.
    auto h = read_text(dir, "h.asc",
                       "ncols" + std::string(5000, 's') +
                           " 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                           "1 2 3 4\n");
    EXPECT_FALSE(h.ok);
    EXPECT_EQ(h.ui.message_texts(),
              (std::vector<std::string>{"Invalid number of header lines!", "File opening error!"}));
}

TEST(ReadGrid, AGridOfManyRowsAcrossSeveralBuffers) {
    // Larger than the reader's buffer, with every value of the grid on one line.
    const int ncols = 1000, nrows = 300;
    std::string text = "ncols 1000\nnrows 300\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    // The period 9973 is no multiple of the row length, so a slip by one row changes the value:
    // cell 0 holds 0.5 and cell 1000 holds 1000.5. Halves of this size are exact in a float, which
    // allows the strict comparison below.
    for (int i = 0; i < ncols * nrows; ++i) text += std::to_string(i % 9973) + ".5 ";
    temp_dir dir;
    auto r = read_text(dir, "big.asc", text);
    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.ui.message_texts());
    ASSERT_GT(text.size(), std::size_t{1} << 20);
    for (int i : {0, 1, 131071, 174762, ncols * nrows - 1}) {
        // Turns the position in the text into a row counted from the south. For i = 131071 that is
        // row 299 - 131 = 168 and column 71, holding 1422.5.
        int row = nrows - 1 - i / ncols, col = i % ncols;
        EXPECT_EQ(r.values(row, col), static_cast<float>(i % 9973) + 0.5f) << i;
    }
}

}  // namespace
}  // namespace velmora
