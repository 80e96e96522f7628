/*
 * These tests check what the computation reports to the user while it runs, and that the
 * selectable engines agree with each other. A grid is run against a recording platform, its events
 * are turned into plain text and position pairs, and those are compared in order with the expected
 * sequence. The last test needs no user interface: it runs one random landscape through both
 * engine kinds and compares grids and header exactly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cone_fixture.h"
#include "engine/compute_cones.h"
#include "platform/scripted_platform.h"

namespace velmora {
namespace {

using testing::cone_case;
using event_kind = scripted_platform::event::kind;

struct shown {
    std::string text;
    int position;
};

// Runs the grid once and returns its progress events in the order they were recorded. An event of
// another kind, or one that isn't visible, fails the test here but is still added to the list.
std::vector<shown> progress_of(cone_case& grid) {
    scripted_platform ui;
    grid.run(ui);
    std::vector<shown> seen;
    for (const auto& e : ui.events()) {
        EXPECT_EQ(e.what, event_kind::progress);
        EXPECT_TRUE(e.visible);
        seen.push_back({e.text, e.position});
    }
    return seen;
}

void expect_progress(const std::vector<shown>& seen, const std::vector<shown>& expected) {
    // The assertion leaves this helper when the lengths differ, so the loop can't index past the
    // end of the shorter list.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].text, expected[i].text) << i;
        EXPECT_EQ(seen[i].position, expected[i].position) << expected[i].text;
    }
}

TEST(ComputeConesProgress, TwoPassesRoundedThenTruncated) {
    cone_case grid(4, 2, 3.0f);
    grid.add_source(1, 1);
    // Row r of n stands at r·32000/(n − 1). With four rows, row 1 is 10666.67: the first pass
    // rounds it to 10667, the second truncates it to 10666. An event with empty text and position
    // 0 separates the passes.
    expect_progress(progress_of(grid), {{"Nb line: 0 / 4", 0},
                                        {"Nb line: 1 / 4", 10667},
                                        {"Nb line: 2 / 4", 21333},
                                        {"Nb line: 3 / 4", 32000},
                                        {"", 0},
                                        {"Nb line: 0 / 4", 0},
                                        {"Nb line: 1 / 4", 10666},
                                        {"Nb line: 2 / 4", 21333},
                                        {"Nb line: 3 / 4", 32000}});
}

TEST(ComputeConesProgress, AGridOfOneRowIsFullAfterItsRow) {
    cone_case grid(1, 5, 3.0f);
    grid.parameters.method = 3;
    // With a single row, n − 1 is zero, so the position can't come from the division; the row
    // counts as the last one and shows the full 32000.
    expect_progress(progress_of(grid),
                    {{"Nb line: 0 / 1", 32000}, {"", 0}, {"Nb line: 0 / 1", 32000}});
}

TEST(ComputeConesProgress, TiesGoToTheEvenPositionInTheFirstPass) {
    cone_case grid(513, 1, 3.0f);
    const std::vector<shown> seen = progress_of(grid);
    // Both passes report 513 rows with one separator between them. The separator has index 513, so
    // row r of the second pass is at 514 + r.
    ASSERT_EQ(seen.size(), 2u * 513 + 1);
    EXPECT_EQ(seen[1].position, 62);   // 62.5
    EXPECT_EQ(seen[3].position, 188);  // 187.5
    EXPECT_EQ(seen[514 + 1].position, 62);
    EXPECT_EQ(seen[514 + 3].position, 187);
    EXPECT_EQ(seen[514 + 3].text, "Nb line: 3 / 513");
}

// Random hills and sources: every engine kind gives the reference's bits in
// every mode and angle option.
TEST(ComputeConesEngines, EveryKindMatchesTheReference) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> height(0.0f, 40.0f);
    std::uniform_int_distribution<int> direction(0, 360);
    cone_case hills(24, 19, 0.0f, 5.0);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 19; ++c) {
            // The ground rises by 3 m per row under up to 40 m of noise, which gives the cones a
            // general slope towards row 0.
            hills.dem(r, c) = height(random) + 3.0f * r;
            if (random() % 5 == 0) hills.add_source(r, c, direction(random));
        }
    // Set after the sources were drawn, so this empty cell stays in the grid whatever the random
    // numbers put there.
    hills.dem(7, 7) = -9999.0f;
    hills.parameters.range_direction = 35;
    hills.parameters.direction_angle = 200;
    hills.parameters.speed_factor = 0.8;
    for (const auto kind : {engine_options::kind::reference, engine_options::kind::fast}) {
        for (const int method : {0, 1, 2, 3, 4}) {
            for (const int value_method : {0, 1}) {
                for (const int angle_option : {0, 1, 2}) {
                    hills.parameters.method = method;
                    hills.parameters.value_method = value_method;
                    hills.parameters.angle_option = angle_option;
                    const coded_grid expected = hills.run();
                    // The engine writes the value range into the header it is given, so each run
                    // gets a fresh copy and the input header stays as it was.
                    grid_header header = hills.header;
                    coded_grid result;
                    engine_options options;
                    options.engine = kind;
                    silent_progress quiet;
                    compute_cones(hills.dem, header, hills.sources, result, hills.parameters, quiet,
                                  options);
                    const std::string what = std::to_string(method) + "/" +
                                             std::to_string(value_method) + "/" +
                                             std::to_string(angle_option);
                    // This flag says which of the two grids holds the result. If it differed, the
                    // comparison below would look at the wrong grid, so the test stops here.
                    ASSERT_EQ(result.ready, expected.ready) << what;
                    if (result.ready) {
                        EXPECT_EQ(result.codes, expected.codes) << what;
                    } else {
                        EXPECT_EQ(result.values, expected.values) << what;
                    }
                    EXPECT_EQ(header, hills.out_header) << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmora
