// Cells placed exactly on the boundaries the cone test and the direction
// test draw, through each engine: the reference loop and the fast engine on
// one and on several threads. A cell exactly on the cone's surface stays
// unreached and one a step inside is reached; a cell exactly on the edge of
// the allowed sector is inside it; the lowest ground, to which the fast
// engine cuts the windows, is reached up to the last cell inside the cone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cone_fixture.h"
#include "engine/compute_cones.h"
#include "engine/cone_arithmetic.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/reach_angle.h"

namespace velmora {
namespace {

using testing::cone_case;

struct engine_kind {
    const char* name;
    int threads;  // the fast engine's; -1 the reference
};

void PrintTo(const engine_kind& kind, std::ostream* out) { *out << kind.name; }

struct mode_choice {
    int method;
    int value_method;
};
// Every output but the envelope, whose unreached cells hold the ground,
// which a cone surface on the ground equals.
constexpr mode_choice modes[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}, {3, 1}, {5, 0}};

std::string mode_name(mode_choice m) {
    return "method " + std::to_string(m.method) + "/" + std::to_string(m.value_method);
}

class ConeBoundary : public ::testing::TestWithParam<engine_kind> {
  protected:
    coded_grid run(cone_case& c) const {
        coded_grid result;
        c.out_header = c.header;
        silent_progress quiet;
        if (GetParam().threads < 0)
            compute_cones_reference(c.dem, c.out_header, c.sources, result, c.parameters, quiet);
        else
            compute_cones_fast(c.dem, c.out_header, c.sources, result, c.parameters, quiet,
                               GetParam().threads);
        return result;
    }
    // The cell holds a result (-1 is what an unreached cell holds in these modes).
    bool reached(cone_case& c, int r, int q) const {
        const coded_grid result = run(c);
        return result.ready ? result.codes(r, q) != -1 : result.values(r, q) != -1.0f;
    }
};

// One row: the source at 5 m at column 0, the target at 2 m at column
// `target` and ground at 1 m between them (below the sight line), the cell
// width chosen so that the target lies exactly on the cone: target·dx =
// k·(zs - zt), so that the squared distance and the squared drop are the
// same double.
cone_case on_the_cone(int target) {
    cone_case row(1, target + 1, 1.0f);
    row.dem(0, 0) = 5.0f;
    row.dem(0, target) = 2.0f;
    row.add_source(0, 0);
    row.header.dx = cone_cotangent(30) * ((5.0 + source_lift) - 2.0) / target;
    return row;
}

TEST_P(ConeBoundary, ACellExactlyOnTheConeStaysUnreachedAndOneStepInsideIsReached) {
    // Two columns, a whole kernel's width and one more, and a power of two
    // (every division by it exact).
    // The kernels without and with the direction test (a sector east ±45°
    // that holds the target) and with the sight test.
    const struct {
        int angle_option;
        bool line_of_sight;
    } tests[] = {{0, false}, {1, false}, {0, true}, {1, true}};
    int checked = 0;
    for (const int target : {1, 3, 17, 64}) {
        for (const auto& test : tests) {
            for (const mode_choice m : modes) {
                const std::string what = "target " + std::to_string(target) + ", " + mode_name(m) +
                                         ", angle option " + std::to_string(test.angle_option) +
                                         (test.line_of_sight ? ", line of sight" : "");
                cone_case row = on_the_cone(target);
                row.parameters.method = m.method;
                row.parameters.value_method = m.value_method;
                row.parameters.angle_option = test.angle_option;
                row.parameters.direction_angle = 90;
                row.parameters.range_direction = 45;
                row.parameters.line_of_sight = test.line_of_sight;
                const double dx = row.header.dx;
                cone_pair p;
                p.delta_x = cell_offset(target, 0, dx);
                p.zt = 2.0f;
                p.k = cone_cotangent(30);
                p.zs = 5.0f + source_lift;
                if (reach_margin(p) != 0.0) continue;  // no width puts this target on the cone
                ++checked;
                EXPECT_FALSE(reached(row, 0, target)) << what << ": on the cone";
                row.header.dx = std::nextafter(dx, 0.0);
                EXPECT_TRUE(reached(row, 0, target)) << what << ": a step inside";
            }
        }
    }
    EXPECT_GE(checked, 3 * 4 * 7);
}

// The lowest ground bounds how far each window reaches: a target on it at
// the end of the cone's reach, the ground around it higher (the DEM's
// lowest cell, the header's zmin).
TEST_P(ConeBoundary, TheLowestGroundIsReachedUpToTheConesEnd) {
    int checked = 0;
    for (const int target : {40, 64, 100}) {
        for (const mode_choice m : modes) {
            const std::string what = "target " + std::to_string(target) + ", " + mode_name(m);
            cone_case field(3, target + 9, 30.0f);
            field.dem(1, 4) = 60.0f;
            field.add_source(1, 4);
            field.dem(1, 4 + target) = 0.0f;  // the lowest cell, zmin 0
            field.parameters.method = m.method;
            field.parameters.value_method = m.value_method;
            const double k = cone_cotangent(30);
            const double reach = k * (60.0 + source_lift);
            field.header.dx = reach / target;
            cone_pair p;
            p.delta_x = cell_offset(4 + target, 4, field.header.dx);
            p.zt = 0.0;
            p.k = k;
            p.zs = 60.0f + source_lift;
            if (reach_margin(p) != 0.0) continue;
            ++checked;
            field.header.dy = field.header.dx;
            EXPECT_FALSE(reached(field, 1, 4 + target)) << what << ": on the cone";
            field.header.dx = std::nextafter(field.header.dx, 0.0);
            field.header.dy = field.header.dx;
            EXPECT_TRUE(reached(field, 1, 4 + target)) << what << ": a step inside";
        }
    }
    EXPECT_GE(checked, 2 * 7);
}

// The sector north ±45°: cells whose computed bearing cosine equals the
// sector's limit exactly lie on its edge and belong to it, in every mode.
TEST_P(ConeBoundary, ACellOnTheSectorsEdgeIsInside) {
    direction_sector sector;
    sector.theta = azimuth_to_angle(0.0f);
    sector.half_width = 45;
    set_direction(sector);
    set_sector_limit(sector);
    for (const int angle_option : {1, 2}) {
        for (const mode_choice m : modes) {
            cone_case t(21, 21, 1.0f);
            t.dem(10, 10) = 100.0f;
            t.add_source(10, 10, 0);  // its own direction, north, for angle option 2
            t.parameters.method = m.method;
            t.parameters.value_method = m.value_method;
            t.parameters.angle_option = angle_option;
            t.parameters.direction_angle = 0;
            t.parameters.range_direction = 45;
            const coded_grid result = run(t);
            int on_edge = 0;
            for (int v = -10; v <= 10; ++v) {
                for (int u = -10; u <= 10; ++u) {
                    double dx = u;
                    double dy = v;
                    if ((u == 0 && v == 0) || sector_cosine(dx, dy, sector) != sector.limit)
                        continue;
                    ++on_edge;
                    const bool in = result.ready ? result.codes(10 + v, 10 + u) != -1
                                                 : result.values(10 + v, 10 + u) != -1.0f;
                    EXPECT_TRUE(in) << mode_name(m) << ", angle option " << angle_option
                                    << ": the cell at " << u << ", " << v;
                }
            }
            EXPECT_GE(on_edge, 8);  // (±3, 3), (±6, 6), (±7, 7), (±9, 9)
        }
    }
}

// The reach-angle map of a source only 2 cm above the floor (the header's
// zmin above its ground) among cells 8 cm above it: cells above the apex
// pass the cone test next to it, and two cells away the run's window, which
// shrinks with the slope, limits their angle. The fast engine takes the
// steps that honour the window wherever a cell may lie that far above the
// apex, as the headroom allows, even where the ground below the apex is
// nowhere near the floor.
TEST(ConeBoundaryFastEngine, CellsAboveTheApexKeepTheWindowsLimit) {
    cone_case field(5, 9, 100.08f);
    field.dem(2, 4) = 100.0f;
    field.add_source(2, 4);
    field.header.zmin = 100.08;  // the floor 2 cm below the source
    field.parameters.method = 5;
    field.parameters.cone_angle = 1;
    const coded_grid reference = field.run();
    ASSERT_FALSE(reference.ready);
    // Two cells east: h²/d² = 0.0799²/4, the window's (0.02/1)² below it.
    ASSERT_NE(reference.values(2, 6), -1.0f);
    ASSERT_LT(reference.values(2, 6), reach_angle_degrees(0.0799f * 0.0799f / 4, 1));
    for (const int threads : {1, 3}) {
        coded_grid fast;
        grid_header header = field.header;
        silent_progress quiet;
        compute_cones_fast(field.dem, header, field.sources, fast, field.parameters, quiet,
                           threads);
        EXPECT_EQ(fast.values, reference.values) << threads << " threads";
        EXPECT_EQ(header, field.out_header) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, ConeBoundary,
                         ::testing::Values(engine_kind{"reference", -1},
                                           engine_kind{"fast_one_thread", 1},
                                           engine_kind{"fast_three_threads", 3}),
                         [](const ::testing::TestParamInfo<engine_kind>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmora
