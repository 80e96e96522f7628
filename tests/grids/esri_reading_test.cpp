/*
 * Writes small ESRI text grids to a temporary directory, reads them back through read_text and
 * checks the header, cells, messages and progress that result. The header tests cover keyword
 * forms, the step from corner to cell centre, and refusals, which show two messages and no
 * progress. The data tests cover row order, separators, number forms and the gauge; a fault there
 * shows one message and leaves a grid of zeros. One test changes the locale and environment of the
 * whole process and has to put them back before it checks anything.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>

#include "grid_file_fixture.h"

namespace velmora {
namespace {

using testing::cells_of;
using testing::progress_of;
using testing::progress_step;
using testing::read_text;

// The header text comes without data, which the test appends. last_header_line counts from 0, so
// five header lines give 4 and a nodata line makes it 5.
struct header_case {
    const char* name;
    std::string header;
    int ncols, nrows;
    double xmin, xmax, ymin, ymax, cellsize, nodata;
    int last_header_line;
};

TEST(EsriHeader, KeywordsInAnyOrderAndCaseGiveCellCentres) {
    const std::string data32 = "1 2 3\r\n4 5 6\r\n";
    // Expected limits are half a cell inside the corner: xmin = 100 + 10 / 2 = 105, xmax = 105 +
    // 10 * (3 - 1) = 125 and ymax = 205 + 10 = 215. In the last case 3.9 columns count as 3, and
    // -0.5e3 gives xmin = -500 + 0.25 = -499.75. Headers with no nodata line expect -9999.
    for (const auto& c : std::vector<header_case>{
             {"plain", "ncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n", 3,
              2, 105, 125, 205, 215, 10, -9999, 4},
             {"shuffled", "cellsize 10\r\nyllcorner 200\r\nnrows 2\r\nxllcorner 100\r\nncols 3\r\n",
              3, 2, 105, 125, 205, 215, 10, -9999, 4},
             {"capitals and nodata",
              "NCOLS 3\r\nNROWS 2\r\nXLLCORNER 100\r\nYLLCORNER 200\r\nCELLSIZE 10\r\n"
              "nodata_value -1\r\n",
              3, 2, 105, 125, 205, 215, 10, -1, 5},
             {"tabs and semicolons",
              "\tncols;;3 \r\nnrows\t2\r\nxllcorner ; 100\r\nyllcorner 200\r\ncellsize 10\r\n"
              "NODATA_value\t-9999\r\n",
              3, 2, 105, 125, 205, 215, 10, -9999, 5},
             {"fractions rounded down and signs",
              "ncols 3.9\r\nnrows +2\r\nxllcorner -0.5e3\r\nyllcorner 2.5E+02\r\ncellsize 0.5\r\n",
              3, 2, -499.75, -498.75, 250.25, 250.75, 0.5, -9999, 4},
         }) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        auto r = read_text(dir, "g.asc", c.header + data32);
        ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.ui.message_texts());
        EXPECT_EQ(r.header.tag, "DSAA");
        EXPECT_EQ(r.header.ncols, c.ncols);
        EXPECT_EQ(r.header.nrows, c.nrows);
        // The limits are computed, so they are compared within a few rounding steps; the cell size
        // and nodata below must come through exactly as read.
        EXPECT_DOUBLE_EQ(r.header.xmin, c.xmin);
        EXPECT_DOUBLE_EQ(r.header.xmax, c.xmax);
        EXPECT_DOUBLE_EQ(r.header.ymin, c.ymin);
        EXPECT_DOUBLE_EQ(r.header.ymax, c.ymax);
        EXPECT_EQ(r.header.dx, c.cellsize);
        EXPECT_EQ(r.header.dy, c.cellsize);
        EXPECT_EQ(r.header.nodata, c.nodata);
        EXPECT_EQ(r.header.last_header_line, c.last_header_line);
        EXPECT_TRUE(r.ui.message_texts().empty());
    }
}

// The C locale of a Turkish user, where tolower('I') is no 'i'. Built into
// dir with localedef when the system has none installed; nullopt when
// neither works.
std::optional<std::string> turkish_locale(const temp_dir& dir) {
    // A successful setlocale already switches the process, so on success this function returns
    // with the Turkish locale in force and the caller has to restore the old one.
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8"})
        if (std::setlocale(LC_ALL, name)) return name;
    std::string command =
        "localedef -i tr_TR -f UTF-8 " + dir.file("tr_TR.UTF-8") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    // The C library looks in LOCPATH for compiled locales, so it must name the directory before
    // setlocale is tried again; it is dropped if that still fails.
    setenv("LOCPATH", dir.path().c_str(), 1);
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8")) return "tr_TR.UTF-8";
    unsetenv("LOCPATH");
    return std::nullopt;
}

TEST(EsriHeader, KeywordsInCapitalsWhateverTheUsersLocale) {
    // Holds the locale if one has to be built, and lives until the end of the test, so the files
    // are still there while the grid is read.
    temp_dir locales;
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale may overwrite the string behind the returned pointer. The
    // LOCPATH value is copied below for the same reason, as setenv may replace it.
    const std::string saved = old ? old : "C";
    const char* locpath = std::getenv("LOCPATH");
    const std::optional<std::string> saved_locpath =
        locpath ? std::optional<std::string>(locpath) : std::nullopt;
    if (!turkish_locale(locales)) GTEST_SKIP() << "no Turkish locale here";

    temp_dir dir;
    auto r = read_text(dir, "g.asc",
                       "NCOLS 3\r\nNROWS 2\r\nXLLCORNER 100\r\nYLLCORNER 200\r\nCELLSIZE 10\r\n"
                       "NODATA_VALUE -1\r\n1 2 3\r\n4 5 6\r\n");
    // Restored before the first assertion, because a failing ASSERT_TRUE leaves the test at once
    // and later tests in this process would then run in the Turkish locale.
    std::setlocale(LC_ALL, saved.c_str());
    // A variable that was not set before is removed rather than set to an empty string, which is a
    // different state.
    if (saved_locpath)
        setenv("LOCPATH", saved_locpath->c_str(), 1);
    else
        unsetenv("LOCPATH");
    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.ui.message_texts());
    // The cell size is the telling check: CELLSIZE is the one keyword here with a capital I, the
    // letter whose lower case depends on the locale.
    EXPECT_EQ(r.header.dx, 10);
    EXPECT_EQ(r.header.nodata, -1);
}

// text is a whole file, data included, and message is only the first of the two expected; the test
// adds the closing one itself.
struct refusal_case {
    const char* name;
    std::string text;
    std::string message;
};

TEST(EsriHeader, RefusedHeadersShowTheirMessageThenFileOpeningError) {
    const std::string five =
        "ncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n";
    const std::string data = "1 2 3\r\n4 5 6\r\n";
    for (const auto& c : std::vector<refusal_case>{
             {"two numbers on line 3",
              "ncols 3\r\nnrows 2\r\ncellsize 10 10\r\nxllcorner 100\r\nyllcorner 200\r\n" + data,
              " Incorrect header in line  3!"},
             {"blank second line", "ncols 3\r\n\r\nnrows 2\r\n" + data,
              " Incorrect header in line  2!"},
             {"keyword with three fields on line 6", five + "NODATA_value -9999 0\r\n" + data,
              "Please each header must be alone on one line without blank!"},
             {"repeated ncols",
              "ncols 3\r\nncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n" +
                  data,
              "Invalid number of header lines!"},
             {"centre instead of corner",
              "ncols 3\r\nnrows 2\r\nxllcenter 100\r\nyllcorner 200\r\ncellsize 10\r\n" + data,
              "Invalid number of header lines!"},
             {"header cut short", "ncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\n",
              "Invalid number of header lines!"},
             {"ncols not a number",
              "ncols a\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n" + data,
              "In header the number of rows or lines are inccorect!"},
             {"nrows not a number",
              "ncols 3\r\nnrows b\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n" + data,
              "In header the number of rows or lines are incorrect!"},
             {"corner not a number",
              "ncols 3\r\nnrows 2\r\nxllcorner 1,5\r\nyllcorner 200\r\ncellsize 10\r\n" + data,
              "In header the number of rows or lines are incorrect!"},
             {"cell size not finite",
              "ncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize inf\r\n" + data,
              "In header the number of rows or lines are incorrect!"},
             {"nodata not a number", five + "NODATA_value none\r\n" + data,
              "In header the Nodata value is incorrect!"},
             {"no columns",
              "ncols 0\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n" + data,
              "In header the number of columns or rows is below 1!"},
             {"negative rows",
              "ncols 3\r\nnrows -2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n" + data,
              "In header the number of columns or rows is below 1!"},
             {"zero cell size",
              "ncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 0\r\n" + data,
              "In header the cell size is not above 0!"},
             {"negative cell size",
              "ncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize -10\r\n" + data,
              "In header the cell size is not above 0!"},
             {"columns beyond 32 bits",
              "ncols 3e9\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n" + data,
              "In header the number of columns or rows is out of range!"},
             {"cells beyond 32 bits",
              "ncols 100000\r\nnrows 100000\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n" + data,
              "The grid has too many cells!"},
             {"more cells than the file can hold",
              "ncols 20000\r\nnrows 20000\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n" + data,
              "The file is too small for the number of cells in its header!"},
         }) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        auto r = read_text(dir, "g.asc", c.text);
        EXPECT_FALSE(r.ok);
        // Whole strings in order are compared, so spacing counts too, such as the two blanks
        // before a line number.
        EXPECT_EQ(r.ui.message_texts(),
                  (std::vector<std::string>{c.message, "File opening error!"}));
        // Nothing was read, so no progress was shown.
        EXPECT_TRUE(progress_of(r.ui).empty());
    }
}

TEST(EsriData, TopRowFirstWithNodataCellsInTheLimits) {
    temp_dir dir;
    auto r = read_text(dir, "g.asc",
                       "ncols 3\r\nnrows 2\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n"
                       "NODATA_value -9999\r\n5 -9999 7\r\n1.5 2.25 3\r\n");
    ASSERT_TRUE(r.ok);
    // Row 0 is the south row, the file's last line.
    EXPECT_EQ(cells_of(r.values), (std::vector<float>{1.5f, 2.25f, 3, 5, -9999, 7}));
    // The limits take in nodata cells, so the minimum is the nodata value itself; without it the
    // minimum would be 1.5.
    EXPECT_EQ(r.header.zmin, -9999);
    EXPECT_EQ(r.header.zmax, 7);
    EXPECT_EQ(r.header.nodata, -9999);
}

TEST(EsriData, LineBreaksCarryNoMeaning) {
    const std::string header = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    temp_dir dir;
    auto one_line = read_text(dir, "a.asc", header + "1 2 3 4 5 6");
    auto per_value = read_text(dir, "b.asc", header + "1\n2\n\n  \n3\n4\n;;\n5\n\t6\n");
    auto uneven = read_text(dir, "c.asc", header + "1 2\n3 4 5\n6\n");
    for (const auto* r : {&one_line, &per_value, &uneven}) {
        ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.message_texts());
        // Cells are filled by count alone: the first ncols values make the north row wherever the
        // lines break, and cells_of lists the south row first, hence 4 5 6 before 1 2 3.
        EXPECT_EQ(cells_of(r->values), (std::vector<float>{4, 5, 6, 1, 2, 3}));
    }
}

TEST(EsriData, EveryLineEndingIsAccepted) {
    // A bare carriage return has to end a line as well; otherwise the whole file would be one line
    // and no keyword would stand alone.
    for (std::string eol : {"\r\n", "\r", "\n"}) {
        std::string text = "ncols 2" + eol + "nrows 2" + eol + "xllcorner 0" + eol + "yllcorner 0" +
                           eol + "cellsize 1" + eol + "NODATA_value -1" + eol + "1 2" + eol +
                           "3 4" + eol;
        temp_dir dir;
        auto r = read_text(dir, "g.asc", text);
        ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.ui.message_texts());
        EXPECT_EQ(r.header.nodata, -1);
        EXPECT_EQ(cells_of(r.values), (std::vector<float>{3, 4, 1, 2}));
    }
}

// data follows a fixed header of 2 by 2 cells, so exactly four values are right.
struct data_fault {
    const char* name;
    std::string data;
    std::string message;
};

TEST(EsriData, FaultsEndTheReadWithOneMessageAndReleaseTheGrid) {
    const std::string header = "ncols 2\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n";
    // Faults are found in reading order: in "1 2 3 4 5 x" the fifth value is already too many, so
    // the bad field after it is not reported. A comma does not separate, which makes "3,5" one bad
    // field. nan and inf are told apart from words, and 1e39 is finite as a double but above the
    // float limit of about 3.4e38.
    for (const auto& c : std::vector<data_fault>{
             {"one value too many", "1 2\r\n3 4\r\n5\r\n", "File contain too much points!"},
             {"too many before a bad field", "1 2 3 4 5 x\r\n", "File contain too much points!"},
             {"one value too few", "1 2\r\n3\r\n", "Incorrect number of points!"},
             {"no values", "", "Incorrect number of points!"},
             {"a word", "1 2\r\nabc 4\r\n", "Data not numeric!"},
             {"a decimal comma", "1 2\r\n3,5 4\r\n", "Data not numeric!"},
             {"not a number", "1 2\r\nnan 4\r\n", "Data value is not a finite number!"},
             {"infinity", "1 2\r\n3 -inf\r\n", "Data value is not a finite number!"},
             {"beyond single precision", "1 2\r\n3 1e39\r\n",
              "Data value beyond the single precision range!"},
         }) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        auto r = read_text(dir, "g.asc", header + c.data);
        EXPECT_FALSE(r.ok);
        // Unlike a refused header, a data fault is not followed by "File opening error!".
        EXPECT_EQ(r.ui.message_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(r.values.rows(), 2);
        EXPECT_EQ(r.values.size(), 4u);
        // The grid keeps its 2 by 2 size, but values read before the fault, such as the 1 and 2 of
        // the first line, must not remain in it.
        EXPECT_EQ(cells_of(r.values), (std::vector<float>{0, 0, 0, 0}));
        // The message comes first, then the display is emptied with the bar left visible.
        const auto& last = r.ui.events().back();
        EXPECT_EQ(last.what, scripted_platform::event::kind::progress);
        EXPECT_EQ(r.ui.status_text(), "");
        EXPECT_EQ(r.ui.gauge(), 0);
        EXPECT_TRUE(r.ui.bar_visible());
    }
}

// A leading plus, a missing digit before the point and either case of the exponent letter are
// accepted. 1e-50 is below the smallest float and becomes 0 without a message, whereas a value too
// large is refused.
TEST(EsriData, AcceptedNumberForms) {
    temp_dir dir;
    auto r = read_text(dir, "g.asc",
                       "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                       "+5 -0.5 .25\n1E+02 2.5e-1 1e-50\n");
    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.ui.message_texts());
    EXPECT_EQ(cells_of(r.values), (std::vector<float>{100, 0.25f, 0, 5, -0.5f, 0.25f}));
}

TEST(EsriData, GaugeFallsOncePerRow) {
    temp_dir dir;
    auto r = read_text(dir, "g.asc",
                       "ncols 2\nnrows 4\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                       "1 2\n3 4\n5 6\n7 8\n");
    ASSERT_TRUE(r.ok);
    // Moving on to rows 2, 1 and 0: 2/3, 1/3 and 0 of 32000, to the nearest.
    EXPECT_EQ(progress_of(r.ui), (std::vector<progress_step>{{"Read: g.asc", 0, true},
                                                             {"Read: g.asc", 21333, true},
                                                             {"Read: g.asc", 10667, true},
                                                             {"Read: g.asc", 0, true},
                                                             {"", 0, true}}));
}

TEST(EsriData, OneRowLeavesTheGaugeAlone) {
    temp_dir dir;
    auto r =
        read_text(dir, "g.asc", "ncols 3\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n");
    ASSERT_TRUE(r.ok);
    // With a single row there is no next row to move on to, so only the opening and closing steps
    // remain.
    EXPECT_EQ(progress_of(r.ui),
              (std::vector<progress_step>{{"Read: g.asc", 0, true}, {"", 0, true}}));
    // One row has its centre half a cell above the corner, 0 + 1 / 2 = 0.5, and both limits fall
    // on it.
    EXPECT_EQ(r.header.ymin, 0.5);
    EXPECT_EQ(r.header.ymax, 0.5);
}

TEST(EsriData, FiveLineHeaderPassesOverTheFirstDataLinesAsHeaderLines) {
    // The header reader reads up to seven lines; data lines of two fields
    // whose first is no keyword are passed over and read again as data.
    temp_dir dir;
    auto r = read_text(dir, "g.asc",
                       "ncols 2\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                       "1 2\n3 4\n5 6\n");
    ASSERT_TRUE(r.ok);
    // Had those two lines been lost, only 5 and 6 would be left for six cells and the read would
    // fail; the minimum of 1 below also shows that the first data line was counted.
    EXPECT_EQ(cells_of(r.values), (std::vector<float>{5, 6, 3, 4, 1, 2}));
    EXPECT_EQ(r.header.zmin, 1);
    EXPECT_EQ(r.header.zmax, 6);
}

}  // namespace
}  // namespace velmora
