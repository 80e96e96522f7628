/*
 * Drives command_cliff_bottom, which asks for a DEM, a source grid and an output and writes the
 * border cells of the source areas that lie at their foot. cliff_run queues the three answers in
 * that order and keeps the folder, events and state for checking. The DEM is loaded before the
 * source dialog opens, and both grids must cover the same area before the save dialog is reached.
 * The tests tell the stages apart by the number of dialogs, by whether end_progress was sent,
 * which differs from one exit to another, and by what stays in the shared grids.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "prompts/tool_prompts.h"
#include "tools/tool_fixture.h"

namespace velmora::testing {
namespace {

// All heights are equal, so the ground favours no side of a source area, and the cells kept in the
// expected output come from how the command treats equal heights.
const std::string level_dem = surfer_text("6 6", "0 50", "0 50", "100 100",
                                          std::vector<std::string>(6, "100 100 100 100 100 100"));

// A 3 x 3 area and a single cell; rows south first.
const std::string block_sources =
    surfer_text("6 6", "0 50", "0 50", "0 360",
                {"-1 -1 -1 -1 -1 -1", "-1 11 12 13 -1 -1", "-1 21 22 23 -1 -1", "-1 31 32 33 -1 -1",
                 "-1 -1 -1 -1 44 -1", "-1 -1 -1 -1 -1 -1"});

// One run of the command with everything it touches. Tests that need fewer answers than run()
// queues fill ui themselves and call the command directly.
struct cliff_run {
    temp_dir dir;
    scripted_platform ui;
    program_state state;
    command_status status = command_status::done;

    // Answers the three dialogs with dem, sources (written into the folder
    // when given) and the output name.
    void run(const std::string& dem, const std::string& sources, const std::string& output,
             const std::string& dem_name = "dem.grd", const std::string& source_name = "src.grd") {
        // With an empty text the dialog is still answered, but with the name of a file that was
        // never written; this is how a missing input is staged. An empty output name instead
        // leaves the third dialog without an answer, which counts as a cancel.
        ui.answer_file(dem.empty() ? dir.file(dem_name) : dir.write(dem_name, dem));
        ui.answer_file(sources.empty() ? dir.file(source_name) : dir.write(source_name, sources));
        if (!output.empty()) ui.answer_file(dir.file(output));
        status = command_cliff_bottom(state, ui);
    }
};

TEST(CliffBottomCommand, WritesTheFeetOfTheSourceAreasOnLevelGround) {
    cliff_run c;
    c.run(level_dem, block_sources, "bottom.grd");

    EXPECT_EQ(c.status, command_status::done);
    EXPECT_TRUE(c.ui.message_texts().empty());
    // Rows are south first. Of the 3 x 3 area the southern row (11 12 13) and the eastern column
    // (13 23 33) remain; 21, 31 and 32 on the other sides are dropped, as is the inner 22. The
    // single cell 44 is kept although it touches 33 at a corner. The header's upper bound is 360
    // while the largest code written is 44.
    EXPECT_EQ(read_bytes(c.dir.file("bottom.grd")),
              "DSAA\r\n 6  6 \r\n 0  50 \r\n 0  50 \r\n-1  360 \r\n"
              "-1\t-1\t-1\t-1\t-1\t-1\t\r\n"
              "-1\t11\t12\t13\t-1\t-1\t\r\n"
              "-1\t-1\t-1\t23\t-1\t-1\t\r\n"
              "-1\t-1\t-1\t33\t-1\t-1\t\r\n"
              "-1\t-1\t-1\t-1\t44\t-1\t\r\n"
              "-1\t-1\t-1\t-1\t-1\t-1\t\r\n");

    const auto dialogs = dialogs_of(c.ui);
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].mode, 1);
    EXPECT_EQ(dialogs[0].title, "Open DEM grid file");
    EXPECT_EQ(dialogs[0].filter, grid_filter_societe);
    EXPECT_EQ(dialogs[1].mode, 1);
    EXPECT_EQ(dialogs[1].title, "Open source point grid file");
    EXPECT_EQ(dialogs[1].filter, grid_filter);
    EXPECT_EQ(dialogs[2].mode, 2);
    EXPECT_EQ(dialogs[2].title, "Save bottom cliff source point grid file");
    EXPECT_EQ(dialogs[2].filter, grid_filter);
    for (const auto& d : dialogs) {
        EXPECT_EQ(d.default_extension, "grd");
        EXPECT_EQ(d.proposed_name, "");
    }

    // The DEM stays loaded; the source grid holds its direction codes, the
    // inner cell included, and no values.
    EXPECT_EQ(c.state.dem_values.rows(), 6);
    EXPECT_EQ(c.state.dem_values(3, 3), 100.0f);
    EXPECT_TRUE(c.state.source_grid.ready);
    // The feet go only to the file: 22 is absent from the output but still in the shared grid, so
    // a later command sees the complete source areas.
    EXPECT_EQ(c.state.source_grid.codes(2, 2), 22);
    // Four elements is the size of a released grid.
    EXPECT_EQ(c.state.source_grid.values.size(), 4u);
    EXPECT_TRUE(ends_with_end_progress(c.ui));
}

TEST(CliffBottomCommand, ShowsTheFileNamesAndTheScanInTheProgressDisplay) {
    cliff_run c;
    c.run(level_dem, block_sources, "bottom.grd");
    std::vector<std::string> texts;
    for (const auto& e : c.ui.events())
        if (e.what == event_kind::progress && e.text.rfind("Search limits", 0) != 0)
            texts.push_back(e.text);
    // Only neighbouring repeats are merged, so the empty text after each of the two reads stays in
    // the list, and a line number that came back later would still show.
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    // File names appear without their folder. The scan leaves out the first and last row, so a
    // grid of 6 rows counts from 1 to 4 while the total shown remains 6.
    const std::vector<std::string> expected = {"Read: dem.grd",        "",
                                               "Read: src.grd",        "",
                                               "Nb line:  1 /  6",     "Nb line:  2 /  6",
                                               "Nb line:  3 /  6",     "Nb line:  4 /  6",
                                               "Save file: bottom.grd"};
    EXPECT_EQ(texts, expected);
}

TEST(CliffBottomCommand, NodataOfAnEsriDemNextToABorderCellDropsIt) {
    const std::string header =
        "ncols 5\r\nnrows 4\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n";
    // Rows north first: the east neighbour of the source at (1, 1) has no data.
    const std::string dem = header + "5 5 5 5 5\r\n5 5 5 5 5\r\n5 5 -9999 5 5\r\n5 5 5 5 5\r\n";
    // Counted from the south, the 270 is at row 1, column 1 and the NODATA cell of the DEM at row
    // 1, column 2, directly beside it, so the 270 is dropped. The 90 at row 2, column 3 touches
    // the same NODATA cell only at a corner and is kept.
    const std::string sources = header +
                                "-9999 -9999 -9999 -9999 -9999\r\n"
                                "-9999 -9999 -9999 90 -9999\r\n"
                                "-9999 270 -9999 -9999 -9999\r\n"
                                "-9999 -9999 -9999 -9999 -9999\r\n";
    cliff_run c;
    c.run(dem, sources, "bottom.asc", "dem.asc", "src.asc");

    EXPECT_EQ(c.status, command_status::done);
    EXPECT_EQ(read_bytes(c.dir.file("bottom.asc")),
              "ncols\t5\r\nnrows\t4\r\nxllcorner\t0.\r\nyllcorner\t0.\r\ncellsize\t10.\r\n"
              "NODATA_value \t-9999.\r\n"
              "-9999 -9999 -9999 -9999 -9999 \r\n"
              "-9999 -9999 -9999 90\t-9999 \r\n"
              "-9999 -9999 -9999 -9999 -9999 \r\n"
              "-9999 -9999 -9999 -9999 -9999 \r\n");
}

TEST(CliffBottomCommand, GridsOfDifferentAreasStopBeforeAnyOutput) {
    // Same number of cells and same spacing as the DEM, but moved east by 5, half a cell. Equal
    // dimensions are therefore not enough for the two grids to be accepted.
    const std::string shifted = surfer_text("6 6", "5 55", "0 50", "0 360",
                                            std::vector<std::string>(6, "-1 -1 -1 -1 -1 -1"));
    cliff_run c;
    c.run(level_dem, shifted, "bottom.grd");

    EXPECT_EQ(c.status, command_status::stopped);
    const auto messages = c.ui.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, " Incopatible DTM and source files: not same areas!");
    EXPECT_EQ(messages[0].icon, message_icon::critical);
    // Both grids had to be read before they could be compared, but the save dialog is never shown
    // and its queued answer stays unused.
    EXPECT_EQ(dialogs_of(c.ui).size(), 2u);
    EXPECT_EQ(count_of(c.ui, event_kind::end_progress), 0);
    EXPECT_FALSE(std::filesystem::exists(c.dir.file("bottom.grd")));
}

TEST(CliffBottomCommand, ValueAbove360NamesTheSourceFileAndEndsTheProgress) {
    // The 400 stands in the third column of all six rows, yet one message is expected: the command
    // stops at the refusal and does not report each cell.
    const std::string bad = surfer_text("6 6", "0 50", "0 50", "0 400",
                                        std::vector<std::string>(6, "-1 -1 400 -1 -1 -1"));
    cliff_run c;
    c.run(level_dem, bad, "bottom.grd");

    EXPECT_EQ(c.status, command_status::stopped);
    const auto messages = c.ui.messages();
    ASSERT_EQ(messages.size(), 1u);
    // The title carries the file's name without its folder, and it names the source grid, since
    // two inputs were opened.
    EXPECT_EQ(messages[0].title, "Value of the value are > 360° in file: src.grd");
    EXPECT_EQ(dialogs_of(c.ui).size(), 2u);
    EXPECT_TRUE(ends_with_end_progress(c.ui));
    EXPECT_FALSE(c.ui.bar_visible());
}

TEST(CliffBottomCommand, CancelledDialogs) {
    {  // The DEM's dialog: only this one ends the progress display.
        scripted_platform ui;
        program_state state;
        EXPECT_EQ(command_cliff_bottom(state, ui), command_status::stopped);
        ASSERT_EQ(ui.events().size(), 2u);
        EXPECT_EQ(ui.events()[1].what, event_kind::end_progress);
    }
    {  // The source grid's dialog.
        cliff_run c;
        // run() would also queue a name for the source grid, so the script is filled by hand with
        // the DEM alone and the second dialog counts as cancelled.
        c.ui.answer_file(c.dir.write("dem.grd", level_dem));
        EXPECT_EQ(command_cliff_bottom(c.state, c.ui), command_status::stopped);
        EXPECT_EQ(dialogs_of(c.ui).size(), 2u);
        EXPECT_EQ(count_of(c.ui, event_kind::end_progress), 0);
        // The DEM read before the cancel is not released again.
        EXPECT_EQ(c.state.dem_values.rows(), 6);
    }
    {  // The save dialog: nothing written, the progress display ended.
        cliff_run c;
        c.run(level_dem, block_sources, "");
        EXPECT_EQ(c.status, command_status::stopped);
        EXPECT_EQ(dialogs_of(c.ui).size(), 3u);
        EXPECT_EQ(files_in(c.dir), (std::vector<std::string>{"dem.grd", "src.grd"}));
        EXPECT_TRUE(ends_with_end_progress(c.ui));
    }
}

TEST(CliffBottomCommand, MissingFilesAreReportedByName) {
    for (const bool dem_missing : {true, false}) {
        cliff_run c;
        // In the first round both files are missing, but only the DEM is reported, after one
        // dialog: the command stops at the first missing file. In the second round the DEM exists
        // and the source grid is reported after two dialogs.
        c.run(dem_missing ? "" : level_dem, "", "bottom.grd");
        EXPECT_EQ(c.status, command_status::stopped);
        const std::string missing = c.dir.file(dem_missing ? "dem.grd" : "src.grd");
        EXPECT_EQ(c.ui.message_texts(), std::vector<std::string>{missing + " Does not exists!"});
        EXPECT_EQ(c.ui.messages()[0].icon, message_icon::critical);
        EXPECT_EQ(dialogs_of(c.ui).size(), dem_missing ? 1u : 2u);
        EXPECT_EQ(count_of(c.ui, event_kind::end_progress), 0);
    }
}

TEST(CliffBottomCommand, ReleasesTheSharedGridsBeforeReadingTheDem) {
    cliff_run c;
    // Sizes of 2500 elements cannot be confused with the 4 of a released grid.
    c.state.source_grid.codes.resize(50, 50, 3);
    c.state.source_grid.values.resize(50, 50, 3.0f);
    c.ui.answer_file(c.dir.write("dem.grd", level_dem));
    // Stopping at the source dialog matters: no source grid has been read yet, so the small sizes
    // below come from the release and not from newly loaded data.
    EXPECT_EQ(command_cliff_bottom(c.state, c.ui),
              command_status::stopped);  // source dialog cancelled
    EXPECT_EQ(c.state.source_grid.codes.size(), 4u);
    EXPECT_EQ(c.state.source_grid.values.size(), 4u);
}

}  // namespace
}  // namespace velmora::testing
