/*
 * Pins down how find_source_border sorts the cells of a code grid into interior, border and
 * outside, and what it then writes back into the codes. Small pictures are turned into grids, the
 * function runs on them, and the resulting map and codes are compared with grids drawn the same
 * way. Further tests use hand-set codes, unusual marks, a run without write-back and a recording
 * platform that captures the progress messages.
 */
#include "engine/find_source_border.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cone_fixture.h"
#include "platform/scripted_platform.h"

namespace velmora {
namespace {

// Codes drawn as text, the top line the northern row: '#' a source of code 1,
// '0' a source of code 0 (north), '.' no source.
code_grid codes_from(const std::vector<std::string>& picture) {
    // Grid row 0 is the southern row, so the picture is read from its last line up: with 5 lines,
    // r = 0 takes picture[4] and r = 4 takes picture[0].
    const auto rows = static_cast<std::int32_t>(picture.size());
    // The first line sets the width, so a picture needs at least one line, and no line may be
    // shorter than the first.
    const auto cols = static_cast<std::int32_t>(picture[0].size());
    code_grid codes(rows, cols, -1);
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::string& line = picture[rows - 1 - r];
        for (std::int32_t c = 0; c < cols; ++c) {
            if (line[c] == '#') codes(r, c) = 1;
            if (line[c] == '0') codes(r, c) = 0;
        }
    }
    return codes;
}

// The border map drawn with 'i' interior, 'b' border, '.' outside (marks 0, 1, -1).
code_grid marks_from(const std::vector<std::string>& picture) {
    const auto rows = static_cast<std::int32_t>(picture.size());
    const auto cols = static_cast<std::int32_t>(picture[0].size());
    code_grid map(rows, cols, -1);
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::string& line = picture[rows - 1 - r];
        for (std::int32_t c = 0; c < cols; ++c) {
            if (line[c] == 'i') map(r, c) = 0;
            if (line[c] == 'b') map(r, c) = 1;
        }
    }
    return map;
}

// The three pictures of a case share one size. In kept, border cells still show their code, while
// interior and frame cells have become '.'.
struct border_case {
    std::string name;
    std::vector<std::string> sources;
    std::vector<std::string> marks;
    std::vector<std::string> kept;
};

// A cell off the frame is interior when its four edge neighbours all have codes above 0; diagonals
// do not matter, as the '0' amid four '#' shows. Frame cells are marked outside but still count as
// neighbours, so a full 5 x 5 grid has a 3 x 3 interior.
TEST(FindSourceBorder, KeepsOnlyBorderCellsOffTheFrame) {
    const border_case cases[] = {
        {"3 x 3 block",
         {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."},
         {".......", ".......", "..bbb..", "..bib..", "..bbb..", ".......", "......."},
         {".......", ".......", "..###..", "..#.#..", "..###..", ".......", "......."}},
        {"isolated cell",
         {".....", ".....", "..#..", ".....", "....."},
         {".....", ".....", "..b..", ".....", "....."},
         {".....", ".....", "..#..", ".....", "....."}},
        {"frame cells go whatever their neighbours",
         {"#####", "#####", "#####", "#####", "#####"},
         {".....", ".iii.", ".iii.", ".iii.", "....."},
         {".....", ".....", ".....", ".....", "....."}},
        {"a ring inside the frame",
         {".....", ".###.", ".#.#.", ".###.", "....."},
         {".....", ".bbb.", ".b.b.", ".bbb.", "....."},
         {".....", ".###.", ".#.#.", ".###.", "....."}},
        {"line one cell wide",
         {"......", "######", "......", "......"},
         {"......", ".bbbb.", "......", "......"},
         {"......", ".####.", "......", "......"}},
        {"a neighbour of code 0 counts as no source",
         {".....", "..#..", ".#0#.", "..#..", "....."},
         {".....", "..b..", ".bib.", "..b..", "....."},
         {".....", "..#..", ".#.#.", "..#..", "....."}},
        {"a north neighbour of code 0 keeps the cell on the border",
         {".....", ".###.", ".###.", ".#0#.", "....."},
         {".....", ".bbb.", ".bbb.", ".bbb.", "....."},
         {".....", ".###.", ".###.", ".#0#.", "....."}},
        {"two rows: no inner cells", {"#####", "#####"}, {".....", "....."}, {".....", "....."}},
        {"two columns: no inner cells",
         {"##", "##", "##", "##"},
         {"..", "..", "..", ".."},
         {"..", "..", "..", ".."}},
    };
    for (const auto& c : cases) {
        code_grid codes = codes_from(c.sources);
        // Left empty on purpose: the comparison below passes only if the call itself sizes the map
        // and fills every cell.
        code_grid map;
        const grid_header header = testing::square_header(codes.rows(), codes.cols());
        silent_progress quiet;
        find_source_border(codes, map, header, 0, 1, -1, true, quiet);
        EXPECT_EQ(map, marks_from(c.marks)) << c.name;
        EXPECT_EQ(codes, codes_from(c.kept)) << c.name;
    }
}

TEST(FindSourceBorder, KeepsTheDirectionCodesOfBorderCells) {
    code_grid codes(4, 4, -1);
    codes(1, 1) = 90;
    codes(2, 2) = 359;
    // Code 0 is no source to its neighbours, yet the cell itself is a source and must survive as a
    // border cell.
    codes(2, 1) = 0;
    code_grid map;
    silent_progress quiet;
    find_source_border(codes, map, testing::square_header(4, 4), 0, 1, -1, true, quiet);
    EXPECT_EQ(codes(1, 1), 90);
    EXPECT_EQ(codes(2, 2), 359);
    EXPECT_EQ(codes(2, 1), 0);
}

TEST(FindSourceBorder, UsesTheCallersMarksAndWritesTheOutsideMarkAsCode) {
    code_grid codes = codes_from({".....", ".###.", ".###.", ".###.", "....."});
    code_grid map;
    silent_progress quiet;
    // The three marks differ from the usual 0, 1 and -1, so a value fixed inside the function
    // would show. Cells without a source start at -1 and must end at -3 too.
    find_source_border(codes, map, testing::square_header(5, 5), 5, 7, -3, true, quiet);
    EXPECT_EQ(map(2, 2), 5);
    EXPECT_EQ(map(1, 1), 7);
    EXPECT_EQ(map(0, 0), -3);
    EXPECT_EQ(map(2, 4), -3);
    EXPECT_EQ(codes(2, 2), -3);
    EXPECT_EQ(codes(0, 0), -3);
    EXPECT_EQ(codes(1, 1), 1);
}

TEST(FindSourceBorder, WithoutWriteBackOnlyFillsTheMap) {
    // Every inner cell here is interior, so a write-back would clear the whole grid and could not
    // go unnoticed.
    const code_grid original = codes_from({"#####", "#####", "#####", "#####"});
    code_grid codes = original;
    code_grid map;
    scripted_platform ui;
    find_source_border(codes, map, testing::square_header(4, 5), 0, 1, -1, false, ui);
    EXPECT_EQ(codes, original);
    EXPECT_EQ(map, marks_from({".....", ".iii.", ".iii.", "....."}));
    for (const auto& e : ui.events()) {
        // rfind with position 0 matches only at the start of the text, so npos means the message
        // does not begin with "Write".
        EXPECT_EQ(e.text.rfind("Write", 0), std::string::npos) << e.text;
    }
}

TEST(FindSourceBorder, ReportsEachInnerRowThenEachWrittenRowAtPositionZero) {
    code_grid codes(4, 3, 1);
    code_grid map;
    scripted_platform ui;
    find_source_border(codes, map, testing::square_header(4, 3), 0, 1, -1, true, ui);
    // With 4 rows the search reports only the inner rows 1 and 2, while the write-back covers rows
    // 0 to 3, frame included.
    const std::vector<std::string> expected = {
        "Search limits Nb line: 1 / 4", "Search limits Nb line: 2 / 4", "Write Nb line: 0 / 4",
        "Write Nb line: 1 / 4",         "Write Nb line: 2 / 4",         "Write Nb line: 3 / 4"};
    // Stops the test on a wrong count, since the loop indexes the events by the expected size.
    ASSERT_EQ(ui.events().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& e = ui.events()[i];
        EXPECT_EQ(e.what, scripted_platform::event::kind::progress);
        EXPECT_EQ(e.text, expected[i]);
        EXPECT_EQ(e.position, 0);
        EXPECT_TRUE(e.visible);
    }
}

}  // namespace
}  // namespace velmora
