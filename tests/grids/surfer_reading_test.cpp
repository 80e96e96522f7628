/*
 * Writes small Surfer text grids to a temporary folder, reads them back through read_text and
 * checks what comes out. The result carries the success flag, the parsed header, the values and
 * the scripted ui, so one read shows both the data and what the user was told. Header faults and
 * data faults are tested apart because they end differently: a refused header adds a closing
 * message and moves no gauge, while a data fault shows its own message alone and leaves a grid
 * already sized.
 */
#include <gtest/gtest.h>

#include "grid_file_fixture.h"
#include "grids/markers.h"

namespace velmora {
namespace {

using testing::cells_of;
using testing::progress_of;
using testing::progress_step;
using testing::read_text;

// The limits are centres, so the spacing divides by one less than the count: dx = (120 - 100) / (3
// - 1) = 10 and dy = (210 - 200) / (2 - 1) = 10. Row 0 is the southern row, which makes the first
// value in the file cell (0, 0).
TEST(SurferHeader, LimitsAreCellCentresAndTheFirstValueIsSouthWest) {
    temp_dir dir;
    auto r =
        read_text(dir, "g.grd", "DSAA\r\n3 2\r\n100 120\r\n200 210\r\n0 5\r\n1 2 3\r\n4 5 6\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.header.tag, "DSAA");
    EXPECT_EQ(r.header.ncols, 3);
    EXPECT_EQ(r.header.nrows, 2);
    EXPECT_EQ(r.header.xmin, 100);
    EXPECT_EQ(r.header.xmax, 120);
    EXPECT_EQ(r.header.ymin, 200);
    EXPECT_EQ(r.header.ymax, 210);
    EXPECT_EQ(r.header.dx, 10);
    EXPECT_EQ(r.header.dy, 10);
    EXPECT_EQ(r.header.zmin, 0);
    EXPECT_EQ(r.header.zmax, 5);
    EXPECT_EQ(r.values(0, 0), 1);  // south-west
    EXPECT_EQ(r.values(1, 2), 6);  // north-east
    EXPECT_EQ(r.header.file_name, dir.file("g.grd"));
}

TEST(SurferHeader, NumbersPassThroughSinglePrecision) {
    temp_dir dir;
    auto r = read_text(dir, "g.grd",
                       "dsaa\n3.7;2.2\n600000.123\t600020.123\n2600000.123 2600010.123\n"
                       "-1.1 1.1\n1 2 3 4 5 6\n");
    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.ui.message_texts());
    EXPECT_EQ(r.header.tag, "DSAA");
    EXPECT_EQ(r.header.ncols, 3);
    EXPECT_EQ(r.header.nrows, 2);
    EXPECT_EQ(r.header.xmin, 600000.125);
    EXPECT_EQ(r.header.ymin, 2600000);
    EXPECT_EQ(r.header.zmin, static_cast<double>(-1.1f));
    EXPECT_EQ(r.header.dx, (static_cast<double>(600020.123f) - 600000.125) / 2);
}

// A flat grid has one z for both limits, so equality is allowed here, although equal x limits are
// refused below.
TEST(SurferHeader, EqualZLimitsAreAccepted) {
    temp_dir dir;
    auto r = read_text(dir, "g.grd", "DSAA\n2 2\n0 1\n0 1\n4 4\n1 2 3 4\n");
    EXPECT_TRUE(r.ok);
}

// In the header test text is a whole file; in the data test it is only what follows a good header.
// The messages are compared in the order shown.
struct refusal_case {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
};

TEST(SurferHeader, RefusedHeadersShowTheirMessagesThenFileOpeningError) {
    // Six values fit the 3 x 2 header, so where a case keeps those counts the header line is the
    // only fault.
    const std::string data = "1 2 3\n4 5 6\n";
    // The numeric cases sit at different bounds: 1e39 exceeds the largest float, about 3.4e38; 3e9
    // columns exceed a signed 32-bit count; 100000 x 100000 is 1e10 cells, too many for 32 bits.
    // 20000 x 20000 is 4e8, which does fit, so that one is refused only because the file is far
    // too short. Counts that are not numbers give two messages, as the check for too few points
    // still runs after the first.
    for (const auto& c : std::vector<refusal_case>{
             {"tag with a number",
              "DSAA 1\n3 2\n0 2\n0 1\n0 5\n" + data,
              {" Incorrect first  header line!"}},
             {"empty first line",
              "\n3 2\n0 2\n0 1\n0 5\n" + data,
              {" Incorrect first  header line!"}},
             {"other tag",
              "ABCD\n3 2\n0 2\n0 1\n0 5\n" + data,
              {" Incorrect first line header header!"}},
             {"one count", "DSAA\n3\n0 2\n0 1\n0 5\n" + data, {" Incorrect second header line!"}},
             {"too few columns",
              "DSAA\n1 5\n0 2\n0 1\n0 5\n" + data,
              {" Too small points number!"}},
             {"counts not numbers",
              "DSAA\na b\n0 2\n0 1\n0 5\n" + data,
              {"In header the number of rows or lines are inccorect!",
               " Too small points number!"}},
             {"one x limit", "DSAA\n3 2\n0\n0 1\n0 5\n" + data, {" Incorrect third header line!"}},
             {"x limit not a number",
              "DSAA\n3 2\n0 x\n0 1\n0 5\n" + data,
              {"In header min or max. X ar Incorrect!"}},
             {"three y fields",
              "DSAA\n3 2\n0 2\n0 1 2\n0 5\n" + data,
              {" Incorrect fourth header line!"}},
             {"y limit not a number",
              "DSAA\n3 2\n0 2\ny 1\n0 5\n" + data,
              {"In header min or max. y ar Incorrect!"}},
             {"one z limit", "DSAA\n3 2\n0 2\n0 1\n5\n" + data, {" Incorrect fifth header line!"}},
             {"equal x limits",
              "DSAA\n3 2\n2 2\n0 1\n0 5\n" + data,
              {"One of the upper limits is smaller than the lower limit!"}},
             {"reversed y limits",
              "DSAA\n3 2\n0 2\n1 0\n0 5\n" + data,
              {"One of the upper limits is smaller than the lower limit!"}},
             {"reversed z limits",
              "DSAA\n3 2\n0 2\n0 1\n5 0\n" + data,
              {"One of the upper limits is smaller than the lower limit!"}},
             {"file ends in the header", "DSAA\n3 2\n0 2\n", {"The file ends inside its header!"}},
             {"limit beyond single precision",
              "DSAA\n3 2\n0 1e39\n0 1\n0 5\n" + data,
              {"In header a number is beyond the single precision range!"}},
             {"columns beyond 32 bits",
              "DSAA\n3e9 2\n0 2\n0 1\n0 5\n" + data,
              {"In header the number of columns or rows is out of range!"}},
             {"cells beyond 32 bits",
              "DSAA\n100000 100000\n0 2\n0 1\n0 5\n" + data,
              {"The grid has too many cells!"}},
             {"more cells than the file can hold",
              "DSAA\n20000 20000\n0 2\n0 1\n0 5\n" + data,
              {"The file is too small for the number of cells in its header!"}},
         }) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        auto r = read_text(dir, "g.grd", c.text);
        EXPECT_FALSE(r.ok);
        auto expected = c.messages;
        expected.push_back("File opening error!");
        EXPECT_EQ(r.ui.message_texts(), expected);
        // A refused header stops the read before the gauge is touched.
        EXPECT_TRUE(progress_of(r.ui).empty());
    }
}

// Unlike bad x or y limits, bad z limits only bring a message: the read goes on and succeeds with
// both limits at 0.
TEST(SurferHeader, ZLimitsThatAreNoNumbersKeepTheirValues) {
    temp_dir dir;
    auto r = read_text(dir, "g.grd", "DSAA\n2 2\n0 1\n0 1\na b\n1 2 3 4\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.ui.message_texts(),
              std::vector<std::string>{"In header min or max. Z are incorrect!"});
    EXPECT_EQ(r.header.zmin, 0);
    EXPECT_EQ(r.header.zmax, 0);
}

TEST(SurferData, ValuesOnePerLineOrAllOnOneLineReadTheSame) {
    const std::string header = "DSAA\r\n3 2\r\n0 2\r\n0 1\r\n0 9\r\n";
    temp_dir dir;
    auto a = read_text(dir, "a.grd", header + "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    auto b = read_text(dir, "b.grd", header + "1 2 3 4 5 6");
    // A line of blanks alone, a lone CR and an empty line are all skipped here. A line holding
    // only a tab or semicolons is refused instead, as the data faults below show; a tab after a
    // value does no harm.
    auto c = read_text(dir, "c.grd", header + "   \r\n1;2\t3\r\r4 5\n\n6\t\r\n");
    // Pointers keep the three results from being copied into the list.
    for (const auto* r : {&a, &b, &c}) {
        ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.message_texts());
        EXPECT_EQ(cells_of(r->values), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    }
}

// The blank is a float widened to double, hence 1.701410009187828E+38 and not 1.70141E+38. Values
// of -5 and 50 lie outside the given limits -1 and 1 and do not widen them, and -9999 is an
// ordinary value in this format.
TEST(SurferData, NodataIsTheBlankAndTheZLimitsStayAsGiven) {
    temp_dir dir;
    auto r = read_text(dir, "g.grd", "DSAA\n2 2\n0 1\n0 1\n-1 1\n-5 1.70141E+38 -9999 50\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.header.nodata, static_cast<double>(surfer_blank));
    EXPECT_EQ(r.header.nodata, 1.701410009187828E+38);
    EXPECT_EQ(r.header.zmin, -1);
    EXPECT_EQ(r.header.zmax, 1);
    EXPECT_EQ(r.values(0, 1), surfer_blank);
    EXPECT_EQ(r.values(1, 0), -9999);
}

TEST(SurferData, FaultsEndTheReadWithOneMessage) {
    const std::string header = "DSAA\n2 2\n0 1\n0 1\n0 1\n";
    for (const auto& c : std::vector<refusal_case>{
             {"one value too many", "1 2 3 4 5\n", {"File contain too much points!"}},
             {"one value too few", "1 2 3\n", {"Incorrect number of points!"}},
             {"a word", "1 2 x 4\n", {"Data not numeric!"}},
             {"a line of separators", "1 2\n;;\n3 4\n", {"Invalid number IN FILE!"}},
             {"a line holding a tab", "1 2\n \t \n3 4\n", {"Invalid number IN FILE!"}},
             {"not finite", "1 2 3 NaN\n", {"Data value is not a finite number!"}},
             {"beyond single precision",
              "1 2 3 -4e40\n",
              {"Data value beyond the single precision range!"}},
         }) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        auto r = read_text(dir, "g.grd", header + c.text);
        EXPECT_FALSE(r.ok);
        // No closing "File opening error!" follows here, as it does for a refused header.
        EXPECT_EQ(r.ui.message_texts(), c.messages);
        // The grid has its size from the header, but values met before the fault are not handed
        // over: "1 2 x 4" leaves four zeros, not 1 and 2.
        EXPECT_EQ(r.values.size(), 4u);
        EXPECT_EQ(cells_of(r.values), (std::vector<float>{0, 0, 0, 0}));
        EXPECT_EQ(r.ui.status_text(), "");
        EXPECT_TRUE(r.ui.bar_visible());
    }
}

TEST(SurferData, GaugeRisesOncePerRow) {
    temp_dir dir;
    auto r = read_text(dir, "g.grd", "DSAA\n2 4\n0 1\n0 3\n0 8\n1 2\n3 4\n5 6\n7 8\n");
    ASSERT_TRUE(r.ok);
    // With four rows, row r stands at 32000 * r / 3 rounded to the nearest whole number: 0, 10667,
    // 21333, 32000. A last step takes the gauge back to 0.
    EXPECT_EQ(progress_of(r.ui), (std::vector<progress_step>{{"Read: g.grd", 0, true},
                                                             {"Read: g.grd", 10667, true},
                                                             {"Read: g.grd", 21333, true},
                                                             {"Read: g.grd", 32000, true},
                                                             {"", 0, true}}));
}

}  // namespace
}  // namespace velmora
