// A DEM or a source grid laid under a result must share its cell size and
// overlap it; one that lies elsewhere is drawn where they meet, with a
// warning naming both files, since the result may come from another grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_fixture.h"
#include "maps/prepared_map.h"

using namespace velmora;

namespace {

// A 3 x 4 result of 10 m cells with its lower-left corner at
// (1000, 2000).
map_inputs result_over(const header_and_values& other, bool as_dem) {
    map_inputs in;
    in.result = fixture_grid(3, 4, 10, 1000, 2000, std::vector<float>(12, 2.0f));
    // The warnings and errors quote the file names, so both grids need one.
    in.result.header.file_name = "out.asc";
    in.quantity = map_quantity::value;  // no reach to warn of
    (as_dem ? in.dem : in.sources) = other;
    return in;
}

// Takes the lower-left corner (x0, y0) of the grid, not the centre of its first cell, and lets the
// cell height differ from the width.
header_and_values other_grid(int rows, int cols, double dx, double dy, double x0, double y0,
                             const char* name) {
    header_and_values g = fixture_grid(rows, cols, dx, x0, y0, std::vector<float>(rows * cols, 1));
    // fixture_grid made square cells of dx, so the height and both y limits are set anew together.
    // For 3 rows of 12 m from 2000, ymin becomes 2006 and ymax 2030; the x limits depend on dx
    // alone and stay.
    g.header.dy = dy;
    g.header.ymin = y0 + dy / 2;
    g.header.ymax = g.header.ymin + (rows - 1) * dy;
    g.header.file_name = name;
    return g;
}

}  // namespace

TEST(MapLattice, AGridElsewhereIsWarnedOfAndAnotherCellSizeIsRefusedSayingWhatDiffers) {
    // Closes the parenthesis that each warning below opens before "its lower-left cell".
    const std::string shifted_tail =
        "): the result may come from another DEM, and the map lays "
        "it on the cells they share";
    // At most one of the two texts is filled: an error ends the check of its row, and two empty
    // texts mean the grid is taken without a word.
    struct row {
        const char* what;
        header_and_values dem;
        std::string error;
        std::string warning;
    };
    // The shifts straddle the tolerance of a millionth of a cell, 1e-5 m here: 9e-6 m passes
    // silently, 1.1e-5 m is warned of. Grid sizes read columns by rows, so 3 rows of 4 cells are
    // "4 × 3". The larger DEM contains the whole result and is still warned of, because its extent
    // differs.
    const std::vector<row> rows = {
        {"the same cells", other_grid(3, 4, 10, 10, 1000, 2000, "dem.asc"), "", ""},
        {"within a millionth of a cell", other_grid(3, 4, 10, 10, 1000 + 9e-6, 2000, "dem.asc"), "",
         ""},
        {"two cells east", other_grid(3, 4, 10, 10, 1020, 2000, "dem.asc"), "",
         "The DEM dem.asc does not cover the cells of the result out.asc (its lower-left cell "
         "lies 20 m east and 0 m north of the result's; 4 \u00d7 3 cells against 4 \u00d7 3 "
         "cells" +
             shifted_tail},
        {"half a cell south", other_grid(3, 4, 10, 10, 1000, 1995, "dem.asc"), "",
         "The DEM dem.asc does not cover the cells of the result out.asc (its lower-left cell "
         "lies 0 m east and -5 m north of the result's; 4 \u00d7 3 cells against 4 \u00d7 3 "
         "cells" +
             shifted_tail},
        {"a millionth and more", other_grid(3, 4, 10, 10, 1000 + 1.1e-5, 2000, "dem.asc"), "",
         "The DEM dem.asc does not cover the cells of the result out.asc (its lower-left cell "
         "lies 0.000011 m east and 0 m north of the result's; 4 \u00d7 3 cells against 4 \u00d7 "
         "3 cells" +
             shifted_tail},
        {"a larger DEM from the same corner", other_grid(5, 6, 10, 10, 1000, 2000, "dem.asc"), "",
         "The DEM dem.asc does not cover the cells of the result out.asc (its lower-left cell "
         "lies 0 m east and 0 m north of the result's; 6 \u00d7 5 cells against 4 \u00d7 3 "
         "cells" +
             shifted_tail},
        {"taller cells", other_grid(3, 4, 10, 12, 1000, 2000, "dem.asc"),
         "The DEM dem.asc has cells of 10 \u00d7 12 m and the result out.asc cells of 10 m: the "
         "map needs the same cell size",
         ""},
        {"cells a ten-thousandth wider", other_grid(3, 4, 10.001, 10.001, 1000, 2000, "dem.asc"),
         "The DEM dem.asc has cells of 10.001 m and the result out.asc cells of 10 m: the map "
         "needs the same cell size",
         ""},
    };
    for (const row& r : rows) {
        const map_preparation p = prepare_map(result_over(r.dem, true), map_style{});
        EXPECT_EQ(p.error, r.error) << r.what;
        if (!r.error.empty()) continue;
        // The whole list is compared, so an unexpected extra warning fails the row just as a
        // missing one does.
        std::vector<std::string> expected;
        if (!r.warning.empty()) expected.push_back(r.warning);
        EXPECT_EQ(p.map.warnings, expected) << r.what;
    }
}

TEST(MapLattice, ASourceGridElsewhereIsWarnedOfByItsOwnName) {
    // The corner at 990 lies one 10 m cell west of the result's 1000, hence "-10 m east"; false
    // lays the grid in as sources and leaves the DEM unset.
    const map_preparation p = prepare_map(
        result_over(other_grid(3, 4, 10, 10, 990, 2000, "src.asc"), false), map_style{});
    ASSERT_EQ(p.error, "");
    // Must stop the test on failure, since the first warning is read next.
    ASSERT_EQ(p.map.warnings.size(), 1u);
    // rfind from position 0 can only match at the start, so this checks the beginning of the
    // warning and leaves its tail open.
    EXPECT_EQ(p.map.warnings[0].rfind("The source grid src.asc does not cover the cells of the "
                                      "result out.asc (its lower-left cell lies -10 m east",
                                      0),
              0u)
        << p.map.warnings[0];
}
