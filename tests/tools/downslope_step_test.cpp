/*
 * Pins the diagonal step that downslope_step reads from the heights around a cell, asking in both
 * tests for the middle cell (1, 1) of a 3 x 3 DEM. One table varies the shape of the ground, the
 * other punches a single NODATA hole into level ground. Each case builds its input afresh with
 * surface and lattice, so none depends on another.
 */
#include "tools/downslope_step.h"

#include <gtest/gtest.h>

#include <functional>

#include "grids/markers.h"
#include "ground_fixture.h"

namespace velmora {
namespace {

using testing::lattice;
using testing::surface;

TEST(DownslopeStep, StepsDiagonallyTowardsTheFallOfTheGround) {
    struct slope_case {
        const char* ground;
        std::function<float(int, int)> z;
        std::int32_t column_step, row_step;
    };
    // Row numbers grow to the north, column numbers to the east.
    const std::vector<slope_case> cases = {
        {"level", [](int, int) { return 100.0f; }, 1, -1},
        {"falls east", [](int, int c) { return 100.0f - 10 * c; }, 1, -1},
        {"falls west", [](int, int c) { return 100.0f + 10 * c; }, -1, 1},
        {"falls north", [](int r, int) { return 100.0f - 10 * r; }, 1, 1},
        {"falls south", [](int r, int) { return 100.0f + 10 * r; }, 1, -1},
        {"falls north-east", [](int r, int c) { return 100.0f - 10 * c - 10 * r; }, 1, 1},
        {"falls south-east", [](int r, int c) { return 100.0f - 10 * c + 3 * r; }, 1, -1},
        {"falls south-west", [](int r, int c) { return 100.0f + 10 * c + 10 * r; }, -1, -1},
        {"falls north-west", [](int r, int c) { return 100.0f + 2 * c - 30 * r; }, -1, 1},
    };
    // Each axis gives its sign however weak its part of the fall: 100 + 2c - 30r drops 30 m a row
    // and rises only 2 m a column, yet the step is -1, +1. An axis without any fall still gets a
    // step of 1 or -1, not 0.
    for (const auto& k : cases) {
        const downslope d = downslope_step(surface(3, 3, k.z), lattice(3, 3), 1, 1);
        EXPECT_EQ(d.column_step, k.column_step) << k.ground;
        EXPECT_EQ(d.row_step, k.row_step) << k.ground;
    }
}

TEST(DownslopeStep, NodataAtTheCellOrItsNorthAndEastNeighboursGivesNoDirection) {
    struct hole {
        int r, c;
        bool no_direction;
    };
    // Only the cell and its neighbours at (r, c+1), (r+1, c), (r+1, c+1) are
    // tested for NODATA; the south and west neighbours enter the slope.
    const std::vector<hole> holes = {{1, 1, true}, {1, 2, true},  {2, 1, true},
                                     {2, 2, true}, {0, 1, false}, {1, 0, false}};
    for (const double nodata : {-9999.0, static_cast<double>(surfer_blank)}) {
        for (const hole& h : holes) {
            value_grid dem = surface(3, 3, [](int, int) { return 100.0f; });
            dem(h.r, h.c) = static_cast<float>(nodata);
            const downslope d = downslope_step(dem, lattice(3, 3, nodata), 1, 1);
            // A direction that was found moves by 1 along both axes, so a column step of 0 is
            // enough to tell that there is none.
            EXPECT_EQ(d.column_step == 0, h.no_direction) << h.r << "," << h.c;
            if (h.no_direction) {
                EXPECT_EQ(d.row_step, 0);
            }
        }
    }
}

}  // namespace
}  // namespace velmora
