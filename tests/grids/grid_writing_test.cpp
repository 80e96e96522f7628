/*
 * Checks the exact bytes of ESRI and Surfer files, the progress display, and what happens to an
 * existing file when writing fails. Small fixed grids go through write_to, or through
 * open_for_output and write_grid where a test needs the open output in its hands. Output collects
 * in a temporary file beside the target, so a failed or abandoned write leaves the old content and
 * no stray file. The format decides the order of rows, the header layout and the wording of a
 * range refusal.
 */
#include "grids/grid_writing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"

namespace velmora {
namespace {

using testing::files_in;
using testing::progress_of;
using testing::progress_step;
using testing::write_to;

// The limits are cell centres, so with 10 wide cells the lower left corner lies at 100, 200. The z
// limits 0 and 5 do not span the cells of values_3x2, which run from -2.5 to 12; the Surfer header
// repeats them as given.
grid_header header_3x2() {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = 3;
    h.nrows = 2;
    h.xmin = 105;
    h.xmax = 125;
    h.ymin = 205;
    h.ymax = 215;
    h.dx = h.dy = 10;
    h.zmin = 0;
    h.zmax = 5;
    h.nodata = -9999;
    return h;
}

// Row 0 (south) first.
coded_grid values_3x2() {
    coded_grid g;
    g.ready = false;
    g.values.resize(2, 3);
    // The cells cover the cases of one-decimal output: 2.25 is a half that rounds up to 2.3, 0.04
    // shrinks to 0.0, -1 marks an empty cell and -2.5 is an ordinary negative value.
    float cells[] = {2.25f, -1, 12, 0.04f, 5, -2.5f};
    std::copy(std::begin(cells), std::end(cells), g.values.data());
    return g;
}

coded_grid codes_3x2() {
    coded_grid g;
    g.ready = true;
    g.codes.resize(2, 3);
    // Code 0 stands beside empty cells, so the two must stay distinct in the output.
    std::int32_t cells[] = {4, -1, 0, -1, 2, 3};
    std::copy(std::begin(cells), std::end(cells), g.codes.data());
    return g;
}

std::string write_bytes(const grid_header& h, const coded_grid& g, int format,
                        scripted_platform& ui) {
    temp_dir dir;
    std::string path = dir.file("out");
    EXPECT_EQ(write_to(ui, path, h, g, format), 0) << ::testing::PrintToString(ui.message_texts());
    // The bytes are read into the result before temp_dir goes out of scope at the return.
    return read_bytes(path);
}

// The corners are the centres less half a cell: 105 - 5 = 100 and 205 - 5 = 200. Whole numbers
// keep their decimal point.
const char* const esri_head =
    "ncols\t3\r\nnrows\t2\r\nxllcorner\t100.\r\nyllcorner\t200.\r\ncellsize\t10.\r\n"
    "NODATA_value \t-9999.\r\n";

TEST(WriteEsri, ValuesTopRowFirstWithEmptyCellsAsNodata) {
    scripted_platform ui;
    EXPECT_EQ(write_bytes(header_3x2(), values_3x2(), esri_format, ui),
              std::string(esri_head) + "0.0\t5.0\t-2.5\t\r\n2.3\t-9999\t12.0\t\r\n");
}

TEST(WriteEsri, CodesWithEmptyCellsInPrintFormWithoutTab) {
    scripted_platform ui;
    grid_header h = header_3x2();
    h.zmin = -1;
    h.zmax = 4;
    // An empty cell is followed by a blank, a code by a tab, so the separator depends on the cell
    // before it.
    EXPECT_EQ(write_bytes(h, codes_3x2(), esri_format, ui),
              std::string(esri_head) + "-9999 2\t3\t\r\n4\t-9999 0\t\r\n");
    // A NODATA value that is not negative gets a blank on either side.
    h.nodata = 0;
    EXPECT_EQ(write_bytes(h, codes_3x2(), esri_format, ui),
              "ncols\t3\r\nnrows\t2\r\nxllcorner\t100.\r\nyllcorner\t200.\r\ncellsize\t10.\r\n"
              "NODATA_value 0.\r\n 0 2\t3\t\r\n4\t 0 0\t\r\n");
}

TEST(WriteEsri, HeaderRealsInPatternWithAlwaysAPoint) {
    struct row {
        double xmin, ymin, cellsize, nodata;
        std::string lines;
    };
    // Half a cell is taken off each centre, for example 600000.375 - 0.125 = 600000.25 and -99.5 -
    // 0.125 = -99.625. A NODATA value of -9999 gets an extra tab in front, and so does
    // -9999.00001, which is written as -9999; the values -1 and 1.5 do not.
    for (const auto& c : std::vector<row>{
             {600012.5, 200012.5, 25, -1,
              "xllcorner\t600000.\r\nyllcorner\t200000.\r\ncellsize\t25.\r\nNODATA_value -1.\r\n"},
             {0.125, 0.125, 0.25, -9999,
              "xllcorner\t0.\r\nyllcorner\t0.\r\ncellsize\t0.25\r\nNODATA_value \t-9999.\r\n"},
             {600000.375, -99.5, 0.25, 1.5,
              "xllcorner\t600000.25\r\nyllcorner\t-99.625\r\ncellsize\t0.25\r\n"
              "NODATA_value 1.5\r\n"},
             {5, 5, 10, -9999.00001,
              "xllcorner\t0.\r\nyllcorner\t0.\r\ncellsize\t10.\r\nNODATA_value \t-9999.\r\n"},
         }) {
        grid_header h = header_3x2();
        h.xmin = c.xmin;
        h.ymin = c.ymin;
        h.dx = h.dy = c.cellsize;
        h.nodata = c.nodata;
        scripted_platform ui;
        std::string bytes = write_bytes(h, values_3x2(), esri_format, ui);
        std::string head = "ncols\t3\r\nnrows\t2\r\n" + c.lines;
        // Compares the header alone, because the NODATA value also changes the text of the empty
        // cell further down.
        EXPECT_EQ(bytes.substr(0, head.size()), head) << c.xmin;
    }
}

TEST(WriteSurfer, ValuesBottomRowFirstInPrintFormHeader) {
    scripted_platform ui;
    // In the header a number takes a blank on either side, and a minus sign takes the place of the
    // leading blank. The empty cell stays -1.0 here, where ESRI would put the NODATA value.
    EXPECT_EQ(write_bytes(header_3x2(), values_3x2(), surfer_format, ui),
              "DSAA\r\n 3  2 \r\n 105  125 \r\n 205  215 \r\n 0  5 \r\n"
              "2.3\t-1.0\t12.0\t\r\n0.0\t5.0\t-2.5\t\r\n");
}

TEST(WriteSurfer, CodesWithRoundedZLimits) {
    scripted_platform ui;
    grid_header h = header_3x2();
    h.xmin = 600000.123;
    // The writer puts the x limits down as they stand, even with xmax below xmin.
    h.xmax = -0.5;
    h.zmin = -1;
    h.zmax = 3;
    EXPECT_EQ(write_bytes(h, codes_3x2(), surfer_format, ui),
              "DSAA\r\n 3  2 \r\n 600000.123 -0.5 \r\n 205  215 \r\n-1  3 \r\n"
              "4\t-1\t0\t\r\n-1\t2\t3\t\r\n");
    // For codes the z limits become whole numbers, and -1.5 and 2.5 go to the even neighbours -2
    // and 2. Cells follow another rule, by which 2.25 becomes 2.3.
    h.zmin = -1.5;
    h.zmax = 2.5;  // halves to even
    std::string bytes = write_bytes(h, codes_3x2(), surfer_format, ui);
    EXPECT_NE(bytes.find("\r\n-2  2 \r\n"), std::string::npos);
}

TEST(WriteGrid, NeitherEndingIsWrittenAsSurfer) {
    temp_dir dir;
    scripted_platform ui;
    std::string path = dir.file("result.txt");
    int format = grid_format_of(path);
    ASSERT_EQ(format, unknown_format);
    // A format below zero is replaced by 0 before the call, and the file then starts with the
    // Surfer tag.
    ASSERT_EQ(write_to(ui, path, header_3x2(), values_3x2(), format < 0 ? 0 : format), 0);
    EXPECT_EQ(read_bytes(path).substr(0, 6), "DSAA\r\n");
}

// One refusal or pass of the range check. The flag codes picks codes_3x2 or values_3x2, and the z
// limits replace those in the header while the cells stay the same.
struct range_case {
    const char* name;
    int format;
    bool codes;
    double zmin, zmax;
    const char* message;  // nullptr: written
};

// The check looks at the header's z limits, not at the cells, and applies to codes alone. Both
// bounds are themselves refused: 32000 fails and 31999.9 passes, -32700 fails and -32699.5 passes.
// A limit that is not a number counts as outside. Each format has its own message.
TEST(WriteGrid, RangeCheckOnCodedGridsKeepsThePreviousFile) {
    const char* surfer = "There is not intersection with topography!";
    const char* esri = "Il n'y a pas d'intersection avec la topographie!";
    for (const auto& c : std::vector<range_case>{
             {"surfer inside", surfer_format, true, -1, 31999, nullptr},
             {"surfer at the top", surfer_format, true, -1, 32000, surfer},
             {"esri at the top", esri_format, true, -1, 32000, esri},
             {"esri at the bottom", esri_format, true, -32700, 3, esri},
             {"surfer at the bottom", surfer_format, true, -32700, 3, surfer},
             {"just inside", esri_format, true, -32699.5, 31999.9, nullptr},
             {"not a number", surfer_format, true, -1, std::nan(""), surfer},
             {"values are not checked", esri_format, false, -1, 1e6, nullptr},
             {"values are not checked either", surfer_format, false, -5e4, 1e6, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        std::string path = dir.write("out.grd", "previous grid\r\n");
        grid_header h = header_3x2();
        h.zmin = c.zmin;
        h.zmax = c.zmax;
        scripted_platform ui;
        int result = write_to(ui, path, h, c.codes ? codes_3x2() : values_3x2(), c.format);
        // Holds for success and refusal alike: no temporary file may remain beside the target.
        EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.grd"});
        if (!c.message) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(ui.message_texts().empty());
            EXPECT_NE(read_bytes(path), "previous grid\r\n");
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(ui.message_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(read_bytes(path), "previous grid\r\n");
        // The display is not reset after a refusal.
        EXPECT_EQ(ui.status_text(), "Save file: " + path);
        EXPECT_TRUE(ui.bar_visible());
    }
}

TEST(WriteGrid, GaugeMovesPerRowForCodesOnly) {
    // Fills codes and values alike, so the flag ready alone decides which of them is written.
    auto tall = [](bool ready) {
        coded_grid g;
        g.ready = ready;
        g.codes.resize(3, 2, 1);
        g.values.resize(3, 2, 1.0f);
        return g;
    };
    grid_header h = header_3x2();
    h.ncols = 2;
    h.nrows = 3;
    const std::string s = "Save file: ";
    struct row {
        int format;
        bool ready;
        std::vector<int> gauges;  // after the first 0
    };
    // The gauge follows the row number scaled to 32000 over nrows - 1: rows 0, 1 and 2 of three
    // give 0, 16000 and 32000. ESRI writes from the north, so its gauge runs backwards. Grids of
    // values leave it at the starting 0.
    for (const auto& c :
         {row{surfer_format, true, {0, 16000, 32000}}, row{esri_format, true, {32000, 16000, 0}},
          row{surfer_format, false, {}}, row{esri_format, false, {}}}) {
        temp_dir dir;
        scripted_platform ui;
        std::string path = dir.file("g");
        ASSERT_EQ(write_to(ui, path, h, tall(c.ready), c.format), 0);
        std::vector<progress_step> expected{{s + path, 0, true}};
        for (int g : c.gauges) expected.push_back({s + path, g, true});
        expected.push_back({"<end>", 0, false});
        EXPECT_EQ(progress_of(ui), expected) << c.format << c.ready;
        EXPECT_EQ(ui.status_text(), "");
        EXPECT_FALSE(ui.bar_visible());
    }
    // A single row is written in full without moving the gauge.
    h.nrows = 1;
    coded_grid one;
    one.ready = true;
    one.codes.resize(1, 2, 7);
    for (int format : {surfer_format, esri_format}) {
        temp_dir dir;
        scripted_platform ui;
        ASSERT_EQ(write_to(ui, dir.file("g"), h, one, format), 0);
        // What remains is the opening step and the closing one. With one row, nrows - 1 is 0 and
        // could not serve as a divisor for the gauge.
        EXPECT_EQ(progress_of(ui).size(), 2u);
    }
}

TEST(OpenForOutput, FaultsShowThePlatformsDescription) {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("folder.grd"));
    struct row {
        std::string path;
        const char* description;
    };
    for (const auto& c : {row{dir.file("no/such/folder/out.grd"), "No such file or directory"},
                          row{dir.file("folder.grd"), "Is a directory"}}) {
        scripted_platform ui;
        grid_output out;
        EXPECT_FALSE(show_outcome(ui, open_for_output(c.path, out)));
        // After a refused open the output must report itself closed.
        EXPECT_FALSE(out.is_open());
        EXPECT_EQ(ui.message_texts(), std::vector<std::string>{c.description});
    }
    // Neither refused open leaves a temporary file behind.
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"folder.grd"});
}

TEST(OpenForOutput, ReadOnlyTargetOrFolderIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    temp_dir dir;
    std::string file = dir.write("locked.grd", "old");
    // Replacing a file by renaming needs rights on the folder, not on the file, so a read-only
    // target has to be noticed when the output is opened.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    scripted_platform ui;
    grid_output out;
    EXPECT_FALSE(show_outcome(ui, open_for_output(file, out)));
    std::filesystem::create_directory(dir.file("ro"));
    // Read and execute rights let the path be looked up, but nothing new can be created inside the
    // folder.
    std::filesystem::permissions(
        dir.file("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(show_outcome(ui, open_for_output(dir.file("ro/new.grd"), out)));
    EXPECT_EQ(ui.message_texts(),
              (std::vector<std::string>{"Permission denied", "Permission denied"}));
    std::filesystem::permissions(dir.file("ro"), std::filesystem::perms::owner_all);
}

TEST(WriteGrid, AFullDiskLeavesThePreviousFileIntact) {
    grid_header h = header_3x2();
    h.ncols = 600;
    h.nrows = 600;  // a few megabytes of text: several buffer flushes
    coded_grid g;
    g.values.resize(600, 600, 1234.5f);
    // Each value takes seven bytes with its tab, about 2.5 million bytes in all. A limit of 0
    // fails at the first write to disk, and one of 1048576 bytes fails partway through the grid.
    for (std::uintmax_t limit : {std::uintmax_t{0}, std::uintmax_t{1} << 20}) {
        for (int format : {surfer_format, esri_format}) {
            temp_dir dir;
            std::string path = dir.write("dem.asc", "the old grid");
            scripted_platform ui;
            grid_output out;
            ASSERT_TRUE(show_outcome(ui, open_for_output(path, out)));
            // Has to come after the open and before the move, since write_grid then owns the
            // output.
            out.fail_writes_after(limit);
            EXPECT_FALSE(show_outcome(ui, write_grid(ui, h, std::move(out), g, "dem.asc", format)));
            EXPECT_EQ(ui.message_texts(), std::vector<std::string>{"No space left on device"});
            EXPECT_EQ(read_bytes(path), "the old grid");
            EXPECT_EQ(files_in(dir), std::vector<std::string>{"dem.asc"});
            // A write error resets the display, unlike a range refusal, which leaves the status
            // text and the bar standing.
            EXPECT_EQ(progress_of(ui).back(), (progress_step{"<end>", 0, false}));
        }
    }
}

TEST(WriteGrid, AGridSmallerThanItsHeaderIsRefused) {
    temp_dir dir;
    std::string path = dir.write("out.grd", "old");
    grid_header h = header_3x2();
    // The header now promises 100 by 100 cells, far more than the grid has. The refusal has to
    // come before cells are fetched by those counts, or they would be read past their end.
    h.ncols = h.nrows = 100;
    coded_grid g = codes_3x2();
    g.release();
    scripted_platform ui;
    EXPECT_EQ(write_to(ui, path, h, g, surfer_format), 1);
    EXPECT_EQ(ui.message_texts(), std::vector<std::string>{"The grid does not match its header!"});
    EXPECT_EQ(read_bytes(path), "old");
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.grd"});
}

TEST(WriteGrid, AnOutputThatWasNeverOpenedIsRefused) {
    scripted_platform ui;
    grid_output never_opened;
    // An output that was not opened holds no file, so the platform's own description is shown and
    // no progress bar is left standing.
    EXPECT_FALSE(show_outcome(
        ui, write_grid(ui, header_3x2(), std::move(never_opened), values_3x2(), "x", 0)));
    EXPECT_EQ(ui.message_texts(), std::vector<std::string>{"Bad file descriptor"});
    EXPECT_FALSE(ui.bar_visible());
}

TEST(GridOutput, AnUnfinishedOutputLeavesNothingBehind) {
    temp_dir dir;
    std::string path = dir.write("out.asc", "kept");
    {
        scripted_platform ui;
        grid_output out;
        ASSERT_TRUE(show_outcome(ui, open_for_output(path, out)));
        EXPECT_EQ(files_in(dir).size(), 2u);  // the target and its temporary
        // Moving hands over the temporary file and leaves the source closed, so one object alone
        // is responsible for removing it.
        grid_output moved = std::move(out);
        EXPECT_FALSE(out.is_open());
        EXPECT_TRUE(moved.is_open());
        moved.write("partial");
    }
    // Leaving the block destroyed the output before write_grid had finished it, which removed the
    // temporary file together with its partial text.
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.asc"});
    EXPECT_EQ(read_bytes(path), "kept");
}

TEST(GridOutput, ReplacingAFileKeepsItsPermissions) {
    namespace fs = std::filesystem;
    temp_dir dir;
    std::string path = dir.write("out.grd", "old");
    // A replacement file would start with default rights of its own, so the writer has to carry
    // over those of the old file, here 0640.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, path, header_3x2(), values_3x2(), surfer_format), 0);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace velmora
