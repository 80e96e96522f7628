// The hillshade of every cell, shaded in bands of rows on all threads, and of
// chosen cells only, must give each cell the grey it has on its own.

#include "maps/hillshade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace velmora;

namespace {

// Large enough to be shaded on several threads.
constexpr int rows = 610;
constexpr int cols = 500;

value_grid rough_slope() {
    value_grid dem(rows, cols);
    std::mt19937 random(21);
    std::uniform_real_distribution<float> bump(-1.5f, 1.5f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            dem(r, c) = static_cast<float>(300 + 3.0 * r + 20 * std::sin(c / 7.0)) + bump(random);
    for (int k = 0; k < 500; ++k) dem(random() % rows, random() % cols) = -9999.0f;
    return dem;
}

grid_header header_of_dem() {
    grid_header h;
    h.nrows = rows;
    h.ncols = cols;
    h.dx = h.dy = 5;
    h.nodata = -9999;
    return h;
}

}  // namespace

TEST(Hillshade, EveryRowAsOnItsOwnAndChosenCellsAsInTheWhole) {
    const value_grid dem = rough_slope();
    const grid_header h = header_of_dem();
    for (const sun_position sun :
         {sun_position{}, sun_position{200, 30, false}, sun_position{315, 45, true}}) {
        SCOPED_TRACE(sun.azimuth + sun.altitude + sun.multidirectional);
        const grid<std::uint8_t> whole = hillshade(dem, h, sun);
        ASSERT_EQ(whole.rows(), rows);
        ASSERT_EQ(whole.cols(), cols);
        std::vector<int> all_cols(cols);
        for (int c = 0; c < cols; ++c) all_cols[c] = c;
        int differing = 0;
        for (int r = 0; r < rows; ++r) {
            const grid<std::uint8_t> one = hillshade_of_cells(dem, h, sun, {r}, all_cols);
            for (int c = 0; c < cols; ++c) differing += one(0, c) != whole(r, c);
        }
        EXPECT_EQ(differing, 0);

        // Rows and columns in any order, -1 where no DEM cell is.
        const std::vector<int> some_rows = {rows - 1, -1, 0, 17, 305};
        const std::vector<int> some_cols = {3, cols - 1, -1, 0, 250, 251};
        const grid<std::uint8_t> chosen = hillshade_of_cells(dem, h, sun, some_rows, some_cols);
        for (std::size_t i = 0; i < some_rows.size(); ++i)
            for (std::size_t j = 0; j < some_cols.size(); ++j) {
                const int r = some_rows[i];
                const int c = some_cols[j];
                EXPECT_EQ(chosen(static_cast<int>(i), static_cast<int>(j)),
                          r < 0 || c < 0 ? 0 : whole(r, c))
                    << r << "," << c;
            }
    }
    // An empty cell stays without shade, its neighbours lit.
    value_grid holed = dem;
    holed(100, 100) = -9999.0f;
    const grid<std::uint8_t> shade = hillshade(holed, h);
    EXPECT_EQ(shade(100, 100), 0);
    EXPECT_GT(shade(100, 101), 0);
}
