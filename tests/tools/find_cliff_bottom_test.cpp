/*
 * Checks which source cells find_cliff_bottom keeps as the foot of their area, and the progress it
 * reports on the way. Sources are written as small tables of codes, -1 for no source, and
 * cliff_bottom turns them into a grid, maps their border and scans that map against a DEM. The
 * result comes back as a table of the same form, so that a whole grid is compared at once. Tables
 * and DEMs start with the southern row, so they read upside down against a map.
 */
#include "tools/find_cliff_bottom.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/find_source_border.h"
#include "ground_fixture.h"
#include "platform/scripted_platform.h"
#include "tools/tool_fixture.h"

namespace velmora::testing {
namespace {

using code_rows = std::vector<std::vector<std::int32_t>>;

// The width comes from the first row: the table needs at least one row, and no row may be shorter
// than the first.
code_grid codes_of(const code_rows& rows) {
    code_grid g(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) g(r, c) = rows[r][c];
    return g;
}

// The scan as the command runs it: the border map of the sources, then the feet.
code_rows cliff_bottom(const value_grid& dem, const code_rows& sources,
                       scripted_platform* ui = nullptr) {
    code_grid codes = codes_of(sources);
    const grid_header header = lattice(codes.rows(), codes.cols());
    silent_progress quiet;
    code_grid map;
    // The border map has to be filled before the scan, which takes it together with the codes.
    // This step reports to the quiet sink, so a test's ui records the events of the scan alone.
    find_source_border(codes, map, header, 0, 1, -1, false, quiet);
    code_grid result;
    // The two branches have different types; the cast to the shared base lets the conditional
    // yield one reference instead of failing to compile.
    progress_sink& progress = ui ? static_cast<progress_sink&>(*ui) : quiet;
    find_cliff_bottom(dem, map, codes, result, header, -1, 1, -1, progress);
    return rows_of(result);
}

// A 3 x 3 area (codes 10 r + c) in a 6 x 6 grid, and a single cell at (4, 4).
// Rows south first.
const code_rows block_and_single = {{-1, -1, -1, -1, -1, -1}, {-1, 11, 12, 13, -1, -1},
                                    {-1, 21, 22, 23, -1, -1}, {-1, 31, 32, 33, -1, -1},
                                    {-1, -1, -1, -1, 44, -1}, {-1, -1, -1, -1, -1, -1}};

// Level ground counts as falling east and south, a step of column +1, row -1. So 12 stays because
// the cell south of it is outside, while 31 goes although its west and north neighbours are
// outside: its east and south neighbours, 32 and 21, belong to the area.
TEST(FindCliffBottom, OnLevelGroundKeepsTheCellsWithAnOutsideEastOrSouthNeighbour) {
    const value_grid level = surface(6, 6, [](int, int) { return 100.0f; });
    const code_rows expected = {{-1, -1, -1, -1, -1, -1}, {-1, 11, 12, 13, -1, -1},
                                {-1, -1, -1, 23, -1, -1}, {-1, -1, -1, 33, -1, -1},
                                {-1, -1, -1, -1, 44, -1}, {-1, -1, -1, -1, -1, -1}};
    EXPECT_EQ(cliff_bottom(level, block_and_single), expected);
}

// Here the west and north neighbours decide: 21 stays for the outside cell to its west and 32 for
// the one to its north, while 13, a corner of the area, goes because 12 and 23 are both inside.
TEST(FindCliffBottom, OnASlopeKeepsTheFootOfEveryAreaAndSingleCells) {
    // The ground falls to the west and to the north: steps of column -1, row +1.
    const value_grid slope = surface(6, 6, [](int r, int c) { return 500.0f + 10 * c - 10 * r; });
    const code_rows expected = {{-1, -1, -1, -1, -1, -1}, {-1, 11, -1, -1, -1, -1},
                                {-1, 21, -1, -1, -1, -1}, {-1, 31, 32, 33, -1, -1},
                                {-1, -1, -1, -1, 44, -1}, {-1, -1, -1, -1, -1, -1}};
    EXPECT_EQ(cliff_bottom(slope, block_and_single), expected);
}

// The four inner cells hold no source, so a code in the result could only come from the outer
// ring.
TEST(FindCliffBottom, SourcesOnTheOutermostRowsAndColumnsAreNeverKept) {
    const value_grid level = surface(4, 4, [](int, int) { return 100.0f; });
    const code_rows sources = {{1, 2, 3, 4}, {5, -1, -1, 8}, {9, -1, -1, 12}, {13, 14, 15, 16}};
    const code_rows none(4, std::vector<std::int32_t>(4, -1));
    EXPECT_EQ(cliff_bottom(level, sources), none);
}

TEST(FindCliffBottom, ABorderCellNextToNodataIsNotKept) {
    // The single cell at (2, 2) is kept on level ground unless the DEM has no
    // data at the cell or at its north, east or north-east neighbour.
    const code_rows single = {{-1, -1, -1, -1, -1},
                              {-1, -1, -1, -1, -1},
                              {-1, -1, 7, -1, -1},
                              {-1, -1, -1, -1, -1},
                              {-1, -1, -1, -1, -1}};
    struct hole {
        int r, c;
        std::int32_t kept;
    };
    // The holes at (1, 1) and (3, 1) lie diagonally to the west of the cell, outside the
    // neighbours that must hold data, so code 7 stays.
    for (const hole& h :
         std::vector<hole>{{2, 2, -1}, {2, 3, -1}, {3, 2, -1}, {3, 3, -1}, {1, 1, 7}, {3, 1, 7}}) {
        value_grid dem = surface(5, 5, [](int, int) { return 100.0f; });
        dem(h.r, h.c) = -9999.0f;
        EXPECT_EQ(cliff_bottom(dem, single)[2][2], h.kept) << h.r << "," << h.c;
    }
}

TEST(FindCliffBottom, ReportsEveryInnerRowWithTheRowNumbersInTheirSignPlace) {
    {
        scripted_platform ui;
        cliff_bottom(surface(3, 4, [](int, int) { return 1.0f; }),
                     code_rows(3, std::vector<std::int32_t>(4, -1)), &ui);
        ASSERT_EQ(ui.events().size(), 1u);
        EXPECT_EQ(ui.events()[0].text, "Nb line:  1 /  3");
        EXPECT_EQ(ui.events()[0].position, 32000);
        EXPECT_TRUE(ui.events()[0].visible);
    }
    {
        scripted_platform ui;
        cliff_bottom(surface(5, 3, [](int, int) { return 1.0f; }),
                     code_rows(5, std::vector<std::int32_t>(3, -1)), &ui);
        std::vector<std::pair<std::string, int>> steps;
        for (const auto& e : ui.events()) steps.emplace_back(e.text, e.position);
        // The text counts against all 5 rows, the position against the 3 inner ones: 32000 / 3
        // rounds to 10667, two thirds to 21333, and the last inner row reaches the full 32000
        // although its text says 3 of 5.
        const std::vector<std::pair<std::string, int>> expected = {
            {"Nb line:  1 /  5", 10667}, {"Nb line:  2 /  5", 21333}, {"Nb line:  3 /  5", 32000}};
        EXPECT_EQ(steps, expected);
    }
}

TEST(FindCliffBottom, GridsWithoutInnerCellsHoldOnlyTheFillValue) {
    // Two rows or two columns are all frame. Each cell starts with source code 9, so the -1
    // expected everywhere shows that the result is sized and filled even when there is no row to
    // scan.
    for (const auto& [rows, cols] : std::vector<std::pair<int, int>>{{2, 5}, {5, 2}, {1, 1}}) {
        scripted_platform ui;
        const code_rows result =
            cliff_bottom(surface(rows, cols, [](int, int) { return 1.0f; }),
                         code_rows(rows, std::vector<std::int32_t>(cols, 9)), &ui);
        EXPECT_EQ(result, code_rows(rows, std::vector<std::int32_t>(cols, -1)));
    }
}

}  // namespace
}  // namespace velmora::testing
