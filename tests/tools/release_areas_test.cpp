#include "tools/release_areas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/progress_sink.h"
#include "tools/horn_slope.h"

namespace velmora {
namespace {

grid_header header_of(int rows, int cols, double cell = 10) {
    grid_header h;
    h.nrows = rows;
    h.ncols = cols;
    h.dx = h.dy = cell;
    h.nodata = -9999;
    return h;
}

// A plane in float elevations that falls `drop` metres per cell towards the
// azimuth (degrees clockwise from north; the row index grows northwards).
value_grid plane(int rows, int cols, double azimuth, double drop) {
    value_grid dem(rows, cols);
    const double a = azimuth * M_PI / 180;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            dem(r, c) = static_cast<float>(1000 - drop * (c * std::sin(a) + r * std::cos(a)));
    return dem;
}

TEST(HornSlope, APlaneHasItsSlopeAndFallsTowardsItsAzimuthEvenAtTheEdges) {
    for (const double azimuth : {0.0, 45.0, 90.0, 200.0, 315.0}) {
        const value_grid dem = plane(5, 6, azimuth, 10);  // 10 m per 10 m cell: 45°
        const grid_header h = header_of(5, 6);
        for (const int r : {0, 2, 4}) {
            for (const int c : {1, 3}) {  // corners of the edge rows repeat a column
                const surface_gradient g = horn_gradient(dem, h, r, c);
                ASSERT_TRUE(g.valid);
                EXPECT_NEAR(slope_degrees(g), 45.0, 1e-3) << azimuth << ": " << r << ", " << c;
                EXPECT_NEAR(downslope_azimuth(g), azimuth, 1e-3) << r << ", " << c;
            }
        }
    }
    const value_grid flat(3, 3, 5.0f);
    const surface_gradient g = horn_gradient(flat, header_of(3, 3), 1, 1);
    EXPECT_EQ(slope_degrees(g), 0);
    EXPECT_EQ(downslope_azimuth(g), 0);
    EXPECT_FALSE(horn_gradient(value_grid(1, 4, 1.0f), header_of(1, 4), 0, 2).valid);
}

code_grid release(const value_grid& dem, grid_header h, const release_options& o) {
    code_grid codes;
    silent_progress quiet;
    find_release_areas(dem, h, o, codes, quiet);
    return codes;
}

TEST(ReleaseAreas, SlopeLimitsAndTheAspectSectorChooseTheCells) {
    // Two faces: the west half falls east at 45°, the east half north at about 27°.
    value_grid dem(6, 10);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c)
            dem(r, c) = static_cast<float>(c < 5 ? 1000 - 10.0 * c : 960 - 5.0 * r);
    const grid_header h = header_of(6, 10);
    struct row {
        release_options o;
        int west_code, east_code;  // codes of cells well inside each face
    };
    const row rows[] = {
        {{40, 90, false, 0, 0, 1}, 90, no_release_code},
        {{20, 90, false, 0, 0, 1}, 90, 0},
        {{20, 30, false, 0, 0, 1}, no_release_code, 0},
        {{20, 90, true, 350, 15, 1}, no_release_code, 0},  // north, across 0°
        {{20, 90, true, 80, 10, 1}, 90, no_release_code},
    };
    for (const row& t : rows) {
        const code_grid codes = release(dem, h, t.o);
        EXPECT_EQ(codes(2, 1), t.west_code) << t.o.min_slope << " " << t.o.aspect;
        EXPECT_EQ(codes(2, 8), t.east_code) << t.o.min_slope << " " << t.o.aspect;
    }
}

TEST(ReleaseAreas, SmallAreasGoAndDiagonalNeighboursJoinAnArea) {
    code_grid codes(4, 6, no_release_code);
    codes(0, 0) = 10;  // one cell alone
    codes(1, 2) = 20;  // three cells joined only through corners
    codes(2, 3) = 20;
    codes(3, 4) = 20;
    codes(0, 5) = 30;  // two cells side by side
    codes(1, 5) = 30;
    drop_small_areas(codes, 4, 6, 3);
    EXPECT_EQ(codes(0, 0), no_release_code);
    EXPECT_EQ(codes(1, 2), 20);
    EXPECT_EQ(codes(3, 4), 20);
    EXPECT_EQ(codes(0, 5), no_release_code);
    EXPECT_EQ(codes(1, 5), no_release_code);
}

TEST(ReleaseAreas, WholeDegreesAndTheHeaderLimits) {
    // Falling towards 359.7°: rounds to 360, which is north, 0.
    const value_grid dem = plane(4, 4, 359.7, 10);
    grid_header h = header_of(4, 4);
    code_grid codes;
    silent_progress quiet;
    find_release_areas(dem, h, {30, 90, false, 0, 0, 1}, codes, quiet);
    EXPECT_EQ(codes(1, 1), 0);
    EXPECT_EQ(h.zmin, 0);
    EXPECT_EQ(h.zmax, 0);
    find_release_areas(dem, h, {50, 90, false, 0, 0, 1}, codes, quiet);
    EXPECT_EQ(h.zmin, no_release_code);
    EXPECT_EQ(h.zmax, no_release_code);
}

TEST(ReleaseAreas, TheGridsNodataIsItsOwnWhateverTheDems) {
    // An SRTM-like DEM: NODATA -32768, one hole. The hole is no release
    // cell, and the written grid names -9999 as its NODATA.
    value_grid dem = plane(5, 5, 90, 20);
    dem(2, 2) = -32768;
    grid_header h = header_of(5, 5);
    h.nodata = -32768;
    code_grid codes;
    silent_progress quiet;
    find_release_areas(dem, h, {30, 90, false, 0, 0, 1}, codes, quiet);
    EXPECT_EQ(h.nodata, no_release_code);
    EXPECT_EQ(codes(2, 2), no_release_code);
    EXPECT_EQ(codes(0, 0), 90);
    EXPECT_EQ(codes(2, 1), 90);  // beside the hole, the hole taken at its height
}

TEST(ReleaseAreas, UnsoundOptionsAreNamed) {
    struct row {
        release_options o;
        const char* words;  // empty: sound
    };
    const row rows[] = {
        {{30, 90, false, 0, 0, 1}, ""},
        {{30, 30, true, 360, 180, 1}, ""},
        {{-1, 90, false, 0, 0, 1}, "Minimum slope -1"},
        {{30, 95, false, 0, 0, 1}, "Maximum slope 95"},
        {{50, 40, false, 0, 0, 1}, "above the maximum"},
        {{30, 90, true, 400, 10, 1}, "Aspect 400"},
        {{30, 90, true, 90, 190, 1}, "half-width 190"},
        {{30, 90, true, 90, -1, 1}, "half-width -1"},
        {{30, 90, false, 0, 0, 0}, "at least 1"},
    };
    for (const row& t : rows) {
        const auto problem = release_options_problem(t.o);
        if (std::string(t.words).empty()) {
            EXPECT_FALSE(problem) << problem.value_or("");
        } else {
            ASSERT_TRUE(problem) << t.words;
            EXPECT_NE(problem->find(t.words), std::string::npos) << *problem;
        }
    }
}

}  // namespace
}  // namespace velmora
