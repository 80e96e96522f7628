/*
 * Checks which header fields decide whether two grids cover the same area. Each case changes a
 * copy of one header and compares it with the original in both orders. Counts and limits matter,
 * while cell size, nodata and value range do not.
 */
#include "engine/same_area.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cone_fixture.h"

namespace velmora {
namespace {

struct area_case {
    std::string name;
    std::function<void(grid_header&)> change;
    bool same;
};

TEST(SameArea, ComparesCountsAndCentreLimitsOnly) {
    const area_case cases[] = {
        {"identical", [](grid_header&) {}, true},
        {"shifted half a cell", [](grid_header& h) { h.xmin += 0.5; }, false},
        {"one column more", [](grid_header& h) { h.ncols += 1; }, false},
        {"one row fewer", [](grid_header& h) { h.nrows -= 1; }, false},
        {"xmax off by 1e-6", [](grid_header& h) { h.xmax += 1e-6; }, false},
        {"ymin off by 1e-6", [](grid_header& h) { h.ymin -= 1e-6; }, false},
        {"ymax off by 1e-6", [](grid_header& h) { h.ymax += 1e-6; }, false},
        {"limits within the tolerance",
         [](grid_header& h) {
             // Near 2600000 neighbouring doubles are about 4.7e-10 apart, so a step of 1e-9 really
             // changes the limit. The tolerance therefore has to lie between this and the 1e-6
             // refused above.
             h.xmin += 1e-9;
             h.ymax -= 1e-9;
         },
         true},
        {"other cell size", [](grid_header& h) { h.dx = 7; }, true},
        {"other nodata", [](grid_header& h) { h.nodata = 1.70141E+38; }, true},
        {"other value range",
         [](grid_header& h) {
             h.zmin = -5;
             h.zmax = 900;
         },
         true},
    };
    const grid_header first = testing::square_header(10, 12, 25.0, 2600000.0, 1200000.0);
    for (const auto& c : cases) {
        // Starting from a fresh copy keeps the changes of earlier cases out.
        grid_header second = first;
        c.change(second);
        EXPECT_EQ(same_area(first, second), c.same) << c.name;
        EXPECT_EQ(same_area(second, first), c.same) << c.name << " (swapped)";
    }
}

}  // namespace
}  // namespace velmora
