/*
 * These tests run the cone computation on small landscapes whose answer can be worked out by hand,
 * and compare the grid cell by cell. Helpers build a landscape with its sources, a test then
 * adjusts the parameters, runs it, and reads either the codes or the values, depending on the
 * result's ready flag. Reach and count modes fill the codes; energy, velocity and envelope modes
 * fill the values. In both, -1 marks a cell without a result. The range written to the header is
 * checked along with the cells.
 */
#include "engine/compute_cones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cone_fixture.h"
#include "engine/cone_arithmetic.h"
#include "grids/markers.h"

namespace velmora {
namespace {

using testing::cone_case;

// Multiplying by this turns degrees into radians; dividing by it turns radians back into degrees.
constexpr double degree = M_PI / 180;

// A plane falling at 40° towards +y (north), 200 m high at row 0.
cone_case plane_at_40_degrees() {
    cone_case plane(30, 41);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 41; ++c)
            plane.dem(r, c) = static_cast<float>(200.0 - std::tan(40 * degree) * r);
    plane.add_source(2, 20);
    return plane;
}

TEST(ComputeCones, OnAPlaneSteeperThanTheConeReachesAWedgeDownhill) {
    cone_case plane = plane_at_40_degrees();
    const coded_grid result = plane.run();
    ASSERT_TRUE(result.ready);
    // Inside where d < cot(30°)·tan(40°)·Δy, i.e. |Δx| < w·Δy:
    const double w = std::sqrt(std::pow(std::tan(40 * degree) / std::tan(30 * degree), 2) - 1);
    EXPECT_NEAR(w, 1.05, 0.01);
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 41; ++c) {
            const double dy = r - 2;
            const double dx = std::abs(c - 20);
            const int code = result.codes(r, c);
            if (dy == 0 && dx == 0) {
                EXPECT_EQ(code, 1) << "the source";
            } else if (dy <= 0 || dx > 1.02 * w * dy) {
                EXPECT_EQ(code, -1) << r << ", " << c;
            } else if (dx < 0.98 * w * dy) {
                EXPECT_EQ(code, 1) << r << ", " << c;
            }
        }
    }
    EXPECT_EQ(plane.out_header.zmin, -1);
    EXPECT_EQ(plane.out_header.zmax, 1);
}

TEST(ComputeCones, ACone45DegreesSteepReachesOnlyItsSourceOnA40DegreePlane) {
    cone_case plane = plane_at_40_degrees();
    // cot(45°) is 1, so one cell downhill the cone reaches only 0.839 m across a 1 m cell. The
    // source's own cell is at distance zero and is still reached, thanks to the lift.
    plane.parameters.cone_angle = 45;
    const coded_grid result = plane.run();
    code_grid expected(30, 41, -1);
    expected(2, 20) = 1;
    EXPECT_EQ(result.codes, expected);
}

// Sources at columns 0 and 2 of one row, 1 m apart from the target between
// them, dropping to it at 4 and 6 m/s under a 30° cone.
cone_case blocks_at_4_and_6_metres_per_second() {
    cone_case row(1, 3, 10.0f);
    const double k = cone_cotangent(30);
    // The height is built backwards from the wanted speed v. The apex is the ground plus the lift;
    // 1 m away the cone has fallen by 1/k, which leaves a drop of v²/2g to the target at 10 m, and
    // √(2g·drop) gives v back. Here v² is 16, and 36 for the other source.
    row.dem(0, 0) = static_cast<float>(10 + 16 / twice_gravity + 1 / k - source_lift);
    row.dem(0, 2) = static_cast<float>(10 + 36 / twice_gravity + 1 / k - source_lift);
    row.add_source(0, 0);
    row.add_source(0, 2);
    row.parameters.speed_factor = 1.5;
    row.parameters.mean_block_mass = 2000;
    return row;
}

TEST(ComputeCones, VelocitiesAndEnergiesOfTwoBlocksMaximumOrMean) {
    const double energy_at_9 = 0.5 * 2000 * 81 / 1000;  // (6·1.5 m/s)²
    // The two energies are 36 and 81 kJ, whose mean would be 58.5. Averaging the velocities 6 and
    // 9 m/s first gives 7.5 m/s and so 56.25 kJ.
    const double energy_at_7_5 =
        0.5 * 2000 * 56.25 / 1000;  // (5·1.5 m/s)², not the mean of energies
    const struct {
        std::string name;
        int method;
        int value_method;
        double expected;
    } cases[] = {
        {"maximum velocity", 3, 0, 9.0},
        {"mean velocity", 3, 1, 7.5},
        {"maximum energy", 2, 0, energy_at_9},
        {"mean energy", 2, 1, energy_at_7_5},
    };
    for (const auto& c : cases) {
        cone_case row = blocks_at_4_and_6_metres_per_second();
        row.parameters.method = c.method;
        row.parameters.value_method = c.value_method;
        const coded_grid result = row.run();
        ASSERT_FALSE(result.ready) << c.name;
        // The tolerance is relative because the source heights were rounded to float, which shifts
        // the drop and with it the velocity slightly.
        EXPECT_NEAR(result.values(0, 1), c.expected, c.expected * 2e-6) << c.name;
        EXPECT_EQ(row.out_header.zmin, -1) << c.name;
        EXPECT_GE(row.out_header.zmax, result.values(0, 1)) << c.name;
    }
}

TEST(ComputeCones, ASourceReachedByNoOtherGetsTheVelocityOfItsLift) {
    cone_case flat(5, 5, 100.0f);
    flat.add_source(2, 2);
    flat.parameters.method = 3;
    flat.parameters.speed_factor = 2;
    const coded_grid result = flat.run();
    const float own = result.values(2, 2);
    // At its own cell the block has only the lift of 0.0001 m to fall: √(2g·0.0001) is about 0.044
    // m/s, doubled by the speed factor.
    EXPECT_NEAR(own, std::sqrt(twice_gravity * 0.0001) * 2, 1e-6);
    EXPECT_EQ(static_cast<float>(flat.out_header.zmax), own);
    int reached = 0;
    // Copies the 25 cells of the 5 x 5 grid as one contiguous run. On flat ground the lift carries
    // the cone less than a millimetre, so no neighbour is reached.
    for (float v : std::vector<float>(result.values.data(), result.values.data() + 25))
        reached += v != -1.0f;
    EXPECT_EQ(reached, 1);
}

// A 21 x 21 grid of ground at 1 m with a single source 100 m high in its
// centre: without a direction limit every cell is reached.
cone_case tower() {
    // The 99 m drop lets a 30° cone reach about 171 m, while the corners are only 14.1 m away. A
    // cell left out in the sector tests is therefore left out by its direction.
    cone_case t(21, 21, 1.0f);
    t.dem(10, 10) = 100.0f;
    return t;
}

TEST(ComputeCones, DirectionLimitsReachOnlyTheAllowedSector) {
    // Some cases give the parameter and the source's code different directions, to show which one
    // counts: option 1 keeps north although the code is 90, and option 2 follows the code 225
    // although the parameter says 300.
    const struct {
        std::string name;
        int angle_option;
        double direction;  // azimuth for option 1
        double range;
        int code;        // the source's code, its azimuth for option 2
        double azimuth;  // the sector's expected centre
    } cases[] = {
        {"one direction, north +/- 45", 1, 0, 45, 1, 0},
        {"one direction ignores the code", 1, 0, 45, 90, 0},
        {"one direction, west +/- 10", 1, 270, 10, 1, 270},
        {"one direction, 120 +/- 60", 1, 120, 60, 1, 120},
        {"per source, east +/- 45", 2, 0, 45, 90, 90},
        {"per source, south-west +/- 20", 2, 300, 20, 225, 225},
        {"per source, north +/- 30", 2, 0, 30, 0, 0},
    };
    for (const auto& c : cases) {
        cone_case t = tower();
        t.add_source(10, 10, c.code);
        t.parameters.angle_option = c.angle_option;
        t.parameters.direction_angle = c.direction;
        t.parameters.range_direction = c.range;
        const coded_grid result = t.run();
        int reached = 0;
        for (int r = 0; r < 21; ++r) {
            for (int q = 0; q < 21; ++q) {
                const int dx = q - 10;
                const int dy = r - 10;
                // The source's cell has no bearing, so it must be reached whatever the sector. It
                // is skipped below and doesn't add to the count.
                if (dx == 0 && dy == 0) {
                    EXPECT_EQ(result.codes(r, q), 1) << c.name << ": the source";
                    continue;
                }
                // With x as the first argument the angle runs clockwise from north, as an azimuth
                // does: dx = 5, dy = 0 gives 90, which is east.
                const double bearing = std::atan2(dx, dy) / degree;
                // The remainder brings the difference into −180 to 180. West comes out as −90, and
                // −90 − 270 = −360 becomes 0 rather than a full turn.
                const double off = std::abs(std::remainder(bearing - c.azimuth, 360.0));
                // Cells within half a degree of the limit are not checked. For north ± 45 the
                // diagonals lie exactly on it, where rounding decides.
                if (off < c.range - 0.5) {
                    EXPECT_EQ(result.codes(r, q), 1) << c.name << " at " << dx << ", " << dy;
                } else if (off > c.range + 0.5) {
                    EXPECT_EQ(result.codes(r, q), -1) << c.name << " at " << dx << ", " << dy;
                }
                reached += result.codes(r, q) == 1;
            }
        }
        // Guards against a sector so narrow or misplaced that no cell but the source was reached.
        EXPECT_GT(reached, 0) << c.name;
    }
}

TEST(ComputeCones, WithoutADirectionLimitTheTowerReachesEverything) {
    cone_case t = tower();
    // The code 90 would mean east if directions were used; without that option it must have no
    // effect.
    t.add_source(10, 10, 90);
    EXPECT_EQ(t.run().codes, code_grid(21, 21, 1));
}

// Two sources 3 m above flat ground, 4 cells apart, under a 45° cone: each
// reaches the cells within 3 cells of it.
cone_case two_overlapping_cones() {
    cone_case flat(11, 11, 0.0f);
    flat.dem(5, 3) = 3.0f;
    flat.dem(5, 7) = 3.0f;
    flat.add_source(5, 3);
    flat.add_source(5, 7);
    flat.parameters.cone_angle = 45;
    return flat;
}

TEST(ComputeCones, CountModeCountsOverlappingCones) {
    cone_case flat = two_overlapping_cones();
    flat.parameters.method = 1;
    const coded_grid result = flat.run();
    ASSERT_TRUE(result.ready);
    for (int r = 0; r < 11; ++r) {
        for (int q = 0; q < 11; ++q) {
            const int d1 = (r - 5) * (r - 5) + (q - 3) * (q - 3);
            const int d2 = (r - 5) * (r - 5) + (q - 7) * (q - 7);
            // Distance 3 counts as inside because the lift puts the apex slightly above 3 m. Cell
            // (5, 5) is two cells from both sources, so its count is 2.
            const int n = (d1 <= 9) + (d2 <= 9);
            EXPECT_EQ(result.codes(r, q), n == 0 ? -1 : n) << r << ", " << q;
        }
    }
    EXPECT_EQ(result.codes(5, 5), 2);
    EXPECT_EQ(flat.out_header.zmin, -1);
    EXPECT_EQ(flat.out_header.zmax, 2);
}

TEST(ComputeCones, NodataCellsAreNeitherSourcesNorReachedInEveryMode) {
    for (const int method : {0, 1, 2, 3, 4}) {
        for (const int value_method : {0, 1}) {
            cone_case flat = two_overlapping_cones();
            flat.dem(5, 5) = -9999.0f;  // inside both cones
            // This cell is √10 = 3.16 cells from the nearer of the other sources, outside both
            // cones. Only its own source could give it a result, so -1 below shows that this
            // source was ignored.
            flat.dem(2, 2) = -9999.0f;  // a source on an empty cell
            flat.add_source(2, 2);
            flat.parameters.method = method;
            flat.parameters.value_method = value_method;
            const coded_grid result = flat.run();
            const auto cell = [&](int r, int q) {
                return result.ready ? static_cast<float>(result.codes(r, q)) : result.values(r, q);
            };
            EXPECT_EQ(cell(5, 5), -1.0f) << method << "/" << value_method;
            EXPECT_EQ(cell(2, 2), -1.0f) << method << "/" << value_method;
            // A neighbour inside the cones must still have a result, so the empty cells don't
            // simply pass because nothing was computed.
            EXPECT_NE(cell(5, 4), -1.0f) << method << "/" << value_method;
            EXPECT_EQ(flat.out_header.zmin, -1);
        }
    }
}

TEST(ComputeCones, ACellExactlyOnTheConeSurfaceStaysUnreached) {
    // One row: a source at 5 m and a target at 2 m one cell east, the cell
    // width chosen so that the target lies exactly on the cone.
    cone_case row(1, 2, 2.0f);
    row.dem(0, 0) = 5.0f;
    row.add_source(0, 0);
    const double k = cone_cotangent(30);
    const double surface = k * ((5.0 + source_lift) - 2.0);
    // The row has no extent in y, so the column spacing alone is the distance from source to
    // target.
    row.header.dx = surface;
    EXPECT_EQ(row.run().codes(0, 1), -1);
    // The next smaller double is enough to bring the target inside, which fixes the comparison as
    // strict to the last bit.
    row.header.dx = std::nextafter(surface, 0.0);
    EXPECT_EQ(row.run().codes(0, 1), 1);
}

TEST(ComputeCones, TargetsAboveTheSourceAreReachedOnlyRightNextToIt) {
    // 5 cm cells; the targets are 5 cm above the source (closer than
    // k·0.0499 = 8.6 cm reached) or 10 cm above it (never).
    const struct {
        float rise;
        int method;
        int value_method;
        float near;  // the cell one column east of the source
        float far;   // two columns east
    } cases[] = {
        {0.05f, 0, 0, 1, -1},  {0.05f, 1, 0, 1, -1},  {0.05f, 3, 0, -1, -1},
        {0.05f, 3, 1, -1, -1}, {0.05f, 2, 1, -1, -1}, {0.1f, 0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        cone_case row(1, 3, 20.0f + c.rise, 0.05);
        row.dem(0, 0) = 20.0f;
        row.add_source(0, 0);
        row.parameters.method = c.method;
        row.parameters.value_method = c.value_method;
        const coded_grid result = row.run();
        const auto cell = [&](int q) {
            return result.ready ? static_cast<float>(result.codes(0, q)) : result.values(0, q);
        };
        EXPECT_EQ(cell(1), c.near) << c.rise << " m, method " << c.method;
        EXPECT_EQ(cell(2), c.far) << c.rise << " m, method " << c.method;
        // The square root of a negative drop would be NaN; it must not get into the range.
        EXPECT_FALSE(std::isnan(row.out_header.zmax));
    }
}

TEST(ComputeCones, ABlockFromBelowTheTargetCountsAsZeroInTheMean) {
    // 5 cm cells. The source at column 0 drops onto column 1 at 4 m/s; the
    // source at column 2 lies 5 cm below column 1 and reaches it with no drop.
    cone_case row(1, 3, 20.0f, 0.05);
    const double k = cone_cotangent(30);
    // The same backward construction as for the two blocks above, with the cone falling 0.05/k
    // over a 5 cm cell.
    row.dem(0, 0) = static_cast<float>(20 + 16 / twice_gravity + 0.05 / k - source_lift);
    row.dem(0, 2) = 19.95f;
    row.add_source(0, 0);
    row.add_source(0, 2);
    row.parameters.method = 3;
    row.parameters.value_method = 1;
    // The block without a drop still counts as a visitor: (4 + 0)/2 = 2. For the maximum it
    // changes nothing.
    EXPECT_NEAR(row.run().values(0, 1), 2.0f, 1e-5);
    row.parameters.value_method = 0;
    EXPECT_NEAR(row.run().values(0, 1), 4.0f, 1e-5);
}

TEST(ComputeCones, EverySourceReachesItsOwnCellAtSwissCoordinates) {
    // Flat ground 523.7 m high, 2 m cells, lower-left centre at 2 600 000 /
    // 1 200 000 m: a source reaches its own cell and no neighbour.
    cone_case flat(6, 7, 523.7f, 2.0);
    flat.header = testing::square_header(6, 7, 2.0, 2600000.0, 1200000.0);
    code_grid expected(6, 7, -1);
    for (int r = 0; r < 6; ++r)
        for (int c = (r % 2); c < 7; c += 2) {
            flat.add_source(r, c);
            expected(r, c) = 1;
        }
    EXPECT_EQ(flat.run().codes, expected);

    flat.parameters.method = 3;
    const coded_grid velocities = flat.run();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            if (expected(r, c) == 1) {
                // Near 523.7, floats are about 0.00006 apart. If the lift were added in float,
                // 0.0001 would become about 0.00012 and the velocity 0.049 instead of 0.044, well
                // outside the tolerance.
                EXPECT_NEAR(velocities.values(r, c), std::sqrt(twice_gravity * 0.0001), 1e-5);
            } else {
                EXPECT_EQ(velocities.values(r, c), -1.0f);
            }
        }
}

TEST(ComputeCones, EnvelopeIsTheHighestConeSurfaceOrTheGround) {
    // Ground at 10 m, one source 14 m high in the centre, a 45° cone, and a
    // hill of 50 m in one corner.
    cone_case flat(9, 9, 10.0f);
    flat.dem(4, 4) = 14.0f;
    flat.dem(0, 0) = 50.0f;
    flat.add_source(4, 4);
    flat.parameters.method = 4;
    flat.parameters.cone_angle = 45;
    const coded_grid result = flat.run();
    ASSERT_FALSE(result.ready);
    for (int r = 0; r < 9; ++r) {
        for (int q = 0; q < 9; ++q) {
            const double d = std::hypot(r - 4, q - 4);
            const float v = result.values(r, q);
            // The cone surface is at 14.0001 − d and meets the 10 m ground at about d = 4. Cells
            // around that distance are skipped, as the two heights differ there by only the lift.
            if (d < 3.9) {
                EXPECT_NEAR(v, 14.0001 - d, 1e-5) << r << ", " << q;
            } else if (d > 4.1 && flat.dem(r, q) > 0) {
                EXPECT_EQ(v, flat.dem(r, q)) << r << ", " << q;
            }
        }
    }
    // The minimum is -1 although the ground is at least 10 m high everywhere: it is the marker for
    // empty cells, not a measured minimum.
    EXPECT_EQ(flat.out_header.zmin, -1);
    EXPECT_EQ(flat.out_header.zmax, 50);

    // Without the hill the highest point is the lifted source itself.
    flat.dem(0, 0) = 10.0f;
    flat.run();
    EXPECT_NEAR(flat.out_header.zmax, 14.0001, 1e-5);
}

TEST(ComputeCones, EnvelopeWithoutConesKeepsOnlyGroundAboveZero) {
    cone_case row(1, 4);
    row.dem(0, 0) = 12.0f;
    row.dem(0, 1) = 0.0f;
    row.dem(0, 2) = -5.0f;
    row.dem(0, 3) = -9999.0f;
    row.parameters.method = 4;
    const coded_grid result = row.run();
    // A height of exactly 0 is treated like a negative height or an empty cell and gives -1.
    value_grid expected(1, 4, -1.0f);
    expected(0, 0) = 12.0f;
    EXPECT_EQ(result.values, expected);
    EXPECT_EQ(row.out_header.zmax, 12);
}

TEST(ComputeCones, HeaderGetsTheRangeOfEachModeAndNothingElse) {
    const struct {
        int method;
        int value_method;
        double zmax;
    } cases[] = {
        {0, 0, 1},   {1, 0, 2},  {3, 0, 9.0},    // 6 m/s times the speed factor 1.5
        {3, 1, 7.5}, {2, 0, 81}, {2, 1, 56.25},  // 1/2·2000 kg·(9 or 7.5 m/s)² in kJ
    };
    for (const auto& c : cases) {
        cone_case row = blocks_at_4_and_6_metres_per_second();
        row.parameters.method = c.method;
        row.parameters.value_method = c.value_method;
        coded_grid result;
        // Both grids start out filled with 42, so the end of the loop can tell whether the grid
        // that isn't the result was left untouched.
        result.values.resize(3, 3, 42.0f);
        result.codes.resize(3, 3, 42);
        grid_header header = row.header;
        silent_progress quiet;
        compute_cones_reference(row.dem, header, row.sources, result, row.parameters, quiet);

        EXPECT_NEAR(header.zmax, c.zmax, c.zmax * 2e-6) << c.method << "/" << c.value_method;
        grid_header expected = row.header;
        expected.zmin = -1;
        // The maximum was compared with its expected number just above. Copying it here lets the
        // whole header be compared exactly, which shows that no other field changed.
        expected.zmax = header.zmax;
        EXPECT_EQ(header, expected);
        float largest = -1;
        for (int q = 0; q < 3; ++q) {
            largest = std::max(largest, result.ready ? static_cast<float>(result.codes(0, q))
                                                     : result.values(0, q));
        }
        // The header keeps the maximum as a double while the grid holds floats, so it is narrowed
        // before the exact comparison.
        EXPECT_EQ(static_cast<float>(header.zmax), largest) << c.method << "/" << c.value_method;
        if (result.ready) {
            EXPECT_EQ(result.values, value_grid(3, 3, 42.0f));
        } else {
            EXPECT_EQ(result.codes, code_grid(3, 3, 42));
        }
    }
}

TEST(ComputeCones, ReachModeRangeIsOneEvenWhenNothingIsReached) {
    cone_case flat(3, 3, 5.0f);
    grid_header header = flat.header;
    coded_grid result;
    silent_progress quiet;
    compute_cones_reference(flat.dem, header, flat.sources, result, flat.parameters, quiet);
    EXPECT_EQ(result.codes, code_grid(3, 3, -1));
    EXPECT_EQ(header.zmin, -1);
    // There are no sources and each cell is -1, so this 1 can't come from the cells: reach mode
    // sets a fixed range of -1 to 1.
    EXPECT_EQ(header.zmax, 1);
}

}  // namespace
}  // namespace velmora
