/*
 * Checks opening a grid from a file dialog, opening it as angle codes, and saving those codes
 * after an eraser has painted on the picture. A scripted_platform stands in for the user: a test
 * queues the dialog's answer first, runs the call, then reads the recorded events and messages.
 * The save tests open a grid, render it, whiten two blocks and pass the pixels on, so the erasure
 * reaches the codes only through the picture. Grids and codes hold the bottom row first, while
 * pixels start at the top.
 */
#include "viewers/viewer_files.h"

#include <gtest/gtest.h>

#include "grids/grid_reading.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"
#include "viewers/grid_rendering.h"

namespace velmora {
namespace {

// 3 columns, 2 rows; the bottom row first.
// The codes row by row, the bottom row first.
std::vector<int> codes_of(const code_grid& codes) {
    // In the flat list, cell (r, c) stands at r times the column count plus c, so with three
    // columns index 3 is the first cell of row 1.
    std::vector<int> all;
    for (int r = 0; r < codes.rows(); ++r)
        for (int c = 0; c < codes.cols(); ++c) all.push_back(codes(r, c));
    return all;
}

// The last two lines are the cells, bottom row first. They cover the cases the code conversion
// must handle: a negative fill value, both ends 0 and 360, fractions on either side of one half,
// and a plain -1.
constexpr const char* sources_grd =
    "DSAA\r\n3 2\r\n100 120\r\n200 210\r\n-9999 360\r\n"
    "-9999 0 90\r\n"
    "180.4 359.5 -1\r\n";

TEST(OpenViewedGrid, CancelledDialogGivesNothing) {
    scripted_platform ui;
    ui.cancel_file();
    EXPECT_FALSE(open_viewed_grid(ui).has_value());
    EXPECT_TRUE(ui.messages().empty());
    ASSERT_EQ(ui.events().size(), 1u);
    const file_request& request = ui.events()[0].request;
    // The mode is 1 for opening; the save test below expects 2.
    EXPECT_EQ(request.mode, 1);
    EXPECT_EQ(request.title, "Open source point grid file");
    EXPECT_EQ(request.filter, "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*");
    EXPECT_EQ(request.default_extension, "grd");
    EXPECT_EQ(request.proposed_name, "");
}

TEST(OpenViewedGrid, MissingFileIsReported) {
    temp_dir dir;
    scripted_platform ui;
    // The name is formed but no file is written, so the dialog returns a path that does not exist.
    const std::string path = dir.file("gone.grd");
    ui.answer_file(path);
    EXPECT_FALSE(open_source_points(ui).has_value());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, path + " Does not exists!");
    EXPECT_EQ(ui.messages()[0].icon, message_icon::critical);
}

TEST(OpenViewedGrid, ReadsTheGridAndEndsTheProgress) {
    temp_dir dir;
    scripted_platform ui;
    ui.answer_file(dir.write("dem.grd", sources_grd));
    const std::optional<viewed_grid> opened = open_viewed_grid(ui);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->title, "dem.grd");
    EXPECT_EQ(opened->header.ncols, 3);
    // A plain grid keeps the file's own minimum, unlike open_source_points, which sets the range
    // to 0 and 360.
    EXPECT_EQ(opened->header.zmin, -9999);
    EXPECT_FLOAT_EQ(opened->values(1, 0), 180.4f);
    // The progress must be the last thing closed, or it would stay on screen after the grid has
    // been read.
    EXPECT_EQ(ui.events().back().what, scripted_platform::event::kind::end_progress);
    EXPECT_TRUE(ui.messages().empty());
}

TEST(OpenSourcePoints, HoldsAngleCodes) {
    temp_dir dir;
    scripted_platform ui;
    ui.answer_file(dir.write("src.grd", sources_grd));
    const std::optional<source_points> opened = open_source_points(ui);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->title, "src.grd");
    EXPECT_TRUE(opened->grid.ready);
    ASSERT_EQ(opened->grid.codes.rows(), 2);
    ASSERT_EQ(opened->grid.codes.cols(), 3);
    // Negative cells become -1 and the others round to whole degrees: 180.4 gives 180 and 359.5
    // gives 360.
    EXPECT_EQ(codes_of(opened->grid.codes), (std::vector<int>{-1, 0, 90, 180, 360, -1}));
    EXPECT_EQ(opened->header.zmin, 0);
    EXPECT_EQ(opened->header.zmax, 360);
}

TEST(OpenSourcePoints, RefusesValuesAbove360) {
    temp_dir dir;
    scripted_platform ui;
    // Both the header's maximum, 400, and the last cell, 360.5, lie above 360. The file is refused
    // as a whole, with a single message.
    ui.answer_file(
        dir.write("bad.grd", "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n0 400\r\n10 20\r\n30 360.5\r\n"));
    EXPECT_FALSE(open_source_points(ui).has_value());
    ASSERT_EQ(ui.messages().size(), 1u) << ui.message_texts()[0];
    EXPECT_EQ(ui.messages()[0].title, "Value of the value are > 360\u00b0 in file: ");
}

TEST(OpenSourcePoints, AllNegativeGridIsAllWhite) {
    temp_dir dir;
    scripted_platform ui;
    ui.answer_file(dir.write("none.asc",
                             "ncols 2\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\n"
                             "cellsize 10\r\nNODATA_value -9999\r\n-9999 -1\r\n-5 -9999\r\n"));
    const std::optional<source_points> opened = open_source_points(ui);
    ASSERT_TRUE(opened.has_value());
    // The header and codes go straight from opening to rendering. -1 and -5 are not the NODATA
    // value, yet they must come out as white as -9999.
    const std::optional<grid_picture> picture = render_codes(opened->header, opened->grid.codes);
    ASSERT_TRUE(picture.has_value());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(picture->pixels(x, y), 255);
}

// An eraser's grid as it stands after opening sources_grd.
struct opened_sources {
    // Saving changes both members in place; zmin, for one, is 0 after opening and -1 after the
    // save.
    grid_header header;
    coded_grid grid;
};

opened_sources eraser_grid(const temp_dir& dir) {
    // This platform is local, so the dialog used for opening leaves no trace in the caller's own
    // ui, where event 0 is then the save dialog.
    scripted_platform ui;
    ui.answer_file(dir.write("src.grd", sources_grd));
    std::optional<source_points> opened = open_source_points(ui);
    EXPECT_TRUE(opened.has_value());
    return {opened->header, std::move(opened->grid)};
}

// The read-back of a picture whose top-left block (the north-west cell,
// code 180) and bottom-right block (the south-east cell, code 90) are white.
pixel_array painted(const opened_sources& sources) {
    // The codes themselves stay as they were; only the pixels carry the erasure, and
    // save_erased_grid has to find it there.
    std::optional<grid_picture> picture = render_codes(sources.header, sources.grid.codes);
    EXPECT_TRUE(picture.has_value());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            picture->pixels(x, y) = 255;
            // x 6 to 8 and y 3 to 5 are the block of column 2 in the bottom row, the cell (0, 2).
            picture->pixels(6 + x, 3 + y) = 255;
        }
    return picture->pixels;
}

TEST(SaveErasedGrid, WritesTheErasedCodesInTheFormatOfTheName) {
    struct row {
        const char* name;
        const char* first_line;
    };
    // The extension picks the format whatever its case, and one that is not known, such as txt,
    // falls back to the DSAA form.
    for (auto [name, first_line] :
         {row{"out.grd", "DSAA"}, row{"out.ASC", "ncols"}, row{"out.txt", "DSAA"}}) {
        temp_dir dir;
        opened_sources sources = eraser_grid(dir);
        scripted_platform ui;
        const std::string path = dir.file(name);
        ui.answer_file(path);
        // The returned value is dropped on purpose; the events, the changed codes and the written
        // file show the outcome.
        static_cast<void>(save_erased_grid(ui, sources.header, sources.grid, painted(sources)));

        ASSERT_EQ(ui.events()[0].what, scripted_platform::event::kind::file_dialog);
        const file_request& request = ui.events()[0].request;
        EXPECT_EQ(request.mode, 2);
        EXPECT_EQ(request.title, "Save border cliff source point grid file");
        EXPECT_EQ(request.default_extension, "grd");
        EXPECT_EQ(request.proposed_name, "");
        EXPECT_TRUE(ui.messages().empty()) << ui.message_texts()[0];
        EXPECT_EQ(ui.events().back().what, scripted_platform::event::kind::end_progress);
        EXPECT_EQ(sources.header.zmin, -1);
        EXPECT_EQ(sources.header.zmax, 360);
        // The whitened cells, 90 at index 2 and 180 at index 3, are now -1. Codes 0 and 360
        // survive because they are drawn with indices 0 and 253, not 255.
        EXPECT_EQ(codes_of(sources.grid.codes), (std::vector<int>{-1, 0, -1, -1, 360, -1}));

        const std::string written = read_bytes(path);
        // Cutting at the first blank or line end leaves the first word, which tells the two
        // formats apart: ncols is followed by its number on the same line.
        EXPECT_EQ(written.substr(0, written.find_first_of(" \t\r")), first_line) << name;
        value_grid values;
        grid_header header;
        // Reading back uses the same ui, so the checks on its events and messages have to come
        // before this.
        ASSERT_TRUE(show_outcome(ui, read_grid(ui, values, header, "", path))) << name;
        EXPECT_EQ(header.ncols, 3);
        EXPECT_EQ(header.nrows, 2);
        if (std::string(first_line) == "DSAA") {
            EXPECT_EQ(header.zmin, -1);
            EXPECT_EQ(header.zmax, 360);
        }
        // ESRI writes the -1 cells as the NODATA value.
        const float none =
            std::string(first_line) == "DSAA" ? -1.0f : static_cast<float>(header.nodata);
        // In the file, the two erased cells look just like the two that were empty from the start.
        EXPECT_EQ(values(0, 0), none);
        EXPECT_EQ(values(0, 1), 0);
        EXPECT_EQ(values(0, 2), none);
        EXPECT_EQ(values(1, 0), none);
        EXPECT_EQ(values(1, 1), 360);
        EXPECT_EQ(values(1, 2), none);
    }
}

TEST(SaveErasedGrid, CancelledDialogKeepsTheErasureInTheWindow) {
    temp_dir dir;
    opened_sources sources = eraser_grid(dir);
    scripted_platform ui;
    ui.cancel_file();
    static_cast<void>(save_erased_grid(ui, sources.header, sources.grid, painted(sources)));
    // The codes and the header's minimum change even though no file is chosen, so the erasure is
    // taken over regardless of the dialog's answer.
    EXPECT_EQ(codes_of(sources.grid.codes), (std::vector<int>{-1, 0, -1, -1, 360, -1}));
    EXPECT_EQ(sources.header.zmin, -1);
    EXPECT_EQ(ui.events().size(), 1u);  // the dialog only: no progress, no end
}

TEST(SaveErasedGrid, UnwritableFolderIsReportedAndTheProgressEnded) {
    temp_dir dir;
    opened_sources sources = eraser_grid(dir);
    scripted_platform ui;
    // The parent folder is never created, so the dialog succeeds and the failure comes only when
    // the file is to be written.
    ui.answer_file(dir.file("no such folder/out.grd"));
    static_cast<void>(save_erased_grid(ui, sources.header, sources.grid, painted(sources)));
    EXPECT_EQ(ui.messages().size(), 1u);
    // A failed write must still close the progress, just as a good one does.
    EXPECT_EQ(ui.events().back().what, scripted_platform::event::kind::end_progress);
}

}  // namespace
}  // namespace velmora
