// Horn's slope and the downslope azimuth of the release-area tool against
// GDAL's own `gdaldem slope` and `gdaldem aspect` with -compute_edges, on
// rough ground with empty cells at an edge, a corner and inside.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "gdal_support.h"
#include "grids/grid_reading.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"
#include "tools/horn_slope.h"
#include "tools/release_areas.h"

namespace velmora {
namespace {

using namespace velmora::testing;

// Both sizes must match the ncols and nrows written out in the header text of rough_dem: the loops
// there fill rows by cols values, and the reader takes the header at its word.
constexpr int cols = 13;
constexpr int rows = 11;

// Rough ground of 10 m cells, north row first, -9999 where empty.
std::string rough_dem() {
    // The fixed seed gives the same ground on each run, so a failing cell can be looked at again.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> bump(-6.0, 6.0);
    std::string text =
        "ncols 13\nnrows 11\nxllcorner 600000\nyllcorner 200000\ncellsize 10\n"
        "NODATA_value -9999\n";
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            // One empty cell on the north edge, one in the south-east corner, one inside. The "-
            // 3" in both tests counts these, so it has to change with this line.
            const bool empty = (i == 0 && j == 5) || (i == 10 && j == 12) || (i == 4 && j == 7);
            const double z = 1000 + 9.0 * i - 4.0 * j + 3 * std::sin(j * 0.8) * i + bump(random);
            text += empty ? "-9999" : std::to_string(z);
            text += j + 1 < cols ? " " : "\n";
        }
    }
    return text;
}

struct gdal_fixture {
    temp_dir dir;
    grid_header header;
    value_grid dem;
    gdal_raster slope, aspect;

    gdal_fixture() {
        const std::string path = dir.write("dem.asc", rough_dem());
        for (const std::string what : {"slope", "aspect"}) {
            const std::string command = "gdaldem " + what + " -compute_edges -q '" + path + "' '" +
                                        dir.file(what + ".tif") + "'";
            // A constructor cannot hold ASSERT_, which returns; a failed command is recorded here
            // and the setup goes on.
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
        slope = open_with_gdal(dir.file("slope.tif"));
        aspect = open_with_gdal(dir.file("aspect.tif"));
        scripted_platform ui;
        // Our grid is read from the very file gdaldem was given, so both sides work on the same
        // rounded heights.
        EXPECT_TRUE(show_outcome(ui, read_grid(ui, dem, header, "dem.asc", path)));
    }
    // GDAL's cell over our (row, col): its row 0 is the northern row.
    double gdal_slope(int r, int c) const { return slope.at(rows - 1 - r, c); }
    double gdal_aspect(int r, int c) const { return aspect.at(rows - 1 - r, c); }
};

TEST_F(Gdal, HornSlopesAndAzimuthsAreThoseOfGdaldemWithComputeEdges) {
    gdal_fixture f;
    ASSERT_EQ(f.slope.ncols, cols);
    ASSERT_EQ(f.slope.nrows, rows);
    int compared = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const surface_gradient g = horn_gradient(f.dem, f.header, r, c);
            if (f.gdal_slope(r, c) == f.slope.nodata) {
                EXPECT_FALSE(g.valid) << r << ", " << c;
                continue;
            }
            ASSERT_TRUE(g.valid) << r << ", " << c;
            EXPECT_NEAR(slope_degrees(g), f.gdal_slope(r, c), 1e-3) << r << ", " << c;
            // Azimuths wrap at north: 359.9996 against 0.0002 gives a gap of 359.9994, and 360
            // less that is the true 0.0006.
            const double gap = std::fabs(downslope_azimuth(g) - f.gdal_aspect(r, c));
            EXPECT_LT(std::min(gap, 360 - gap), 1e-3) << r << ", " << c;
            ++compared;
        }
    }
    // Of 143 cells 140 must have been compared; otherwise the loop could pass by skipping cells
    // that GDAL left empty.
    EXPECT_EQ(compared, rows * cols - 3);
}

TEST_F(Gdal, ReleaseCellsAreTheCellsGdaldemFindsAtLeastAsSteep) {
    gdal_fixture f;
    for (const double threshold : {25.0, 33.3, 45.0, 60.0}) {
        release_options o;
        o.min_slope = threshold;
        code_grid codes;
        // A fresh copy for each threshold, so that nothing done to it reaches the fixture's header
        // or the next round.
        grid_header h = f.header;
        silent_progress quiet;
        find_release_areas(f.dem, h, o, codes, quiet);
        int released = 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const double s = f.gdal_slope(r, c);
                const bool by_gdal = s != f.slope.nodata && s >= threshold;
                const bool ours = codes(r, c) != no_release_code;
                released += ours;
                // The two slopes are only held to agree within 1e-3, so a cell this close to the
                // threshold may fall on either side.
                if (std::fabs(s - threshold) <= 1e-3) continue;
                EXPECT_EQ(ours, by_gdal) << threshold << ": " << r << ", " << c << ", slope " << s;
                if (ours) {
                    // Half a degree leaves room for a code rounded to whole degrees: 123 for an
                    // azimuth of 123.4 is 0.4 off.
                    const double gap = std::fabs(codes(r, c) - f.gdal_aspect(r, c));
                    EXPECT_LE(std::min(gap, 360 - gap), 0.5 + 1e-3) << r << ", " << c;
                }
            }
        }
        // Each threshold has to split the ground; with no cell or all 140 released, the comparison
        // would say little.
        EXPECT_GT(released, 0) << threshold;
        EXPECT_LT(released, rows * cols - 3) << threshold;
    }
}

}  // namespace
}  // namespace velmora
