/*
 * Runs prepare_sources on small in-memory grids and checks the direction codes it derives from the
 * source values, along with the header range and grid state it leaves behind. Each call's result
 * goes through show_outcome, which yields success or failure and puts any message on the scripted
 * platform, where the tests read it back. An accepted grid ends with its codes filled and its
 * values cut down; a refused one loses both but keeps its header.
 */
#include "engine/prepare_sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cone_fixture.h"
#include "grids/markers.h"
#include "platform/scripted_platform.h"

namespace velmora {
namespace {

using event_kind = scripted_platform::event::kind;

// One row of source values and the grid around it.
struct source_row {
    grid_header header;
    coded_grid grid;

    explicit source_row(const std::vector<float>& values)
        : header(testing::square_header(1, static_cast<std::int32_t>(values.size()))) {
        // A range other than 0 to 360, so a header that was rewritten can be told from one left
        // alone.
        header.zmin = -9999;
        header.zmax = 123;
        grid.values.resize(1, header.ncols);
        for (std::int32_t c = 0; c < header.ncols; ++c) grid.values(0, c) = values[c];
    }
};

TEST(PrepareSources, CodesDirectionsRoundedToEvenAndNegativesAsNoSource) {
    struct value_code {
        float value;
        std::int32_t direction_code;  // angle mode 2
        std::int32_t filled_code;     // any other mode, fill value 7
    };
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 44.5 gives 44. The sign counts
    // before rounding, since -0.5 would otherwise round to zero and become a source.
    const value_code cases[] = {
        {-9999.0f, -1, -1}, {-0.5f, -1, -1},  {0.0f, 0, 7},    {0.5f, 0, 7},
        {1.5f, 2, 7},       {44.5f, 44, 7},   {45.5f, 46, 7},  {200.0f, 200, 7},
        {359.5f, 360, 7},   {360.0f, 360, 7}, {12.49f, 12, 7}, {12.51f, 13, 7},
    };
    std::vector<float> values;
    for (const auto& c : cases) values.push_back(c.value);

    for (const std::int32_t mode : {0, 1, 2}) {
        source_row row(values);
        scripted_platform ui;
        ASSERT_TRUE(show_outcome(ui, prepare_sources(row.grid, row.header, "src.asc", 7, mode, ui)))
            << mode;
        EXPECT_TRUE(ui.events().empty());
        EXPECT_TRUE(row.grid.ready);
        ASSERT_EQ(row.grid.codes.rows(), 1);
        ASSERT_EQ(row.grid.codes.cols(), row.header.ncols);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::int32_t expected =
                mode == 2 ? cases[i].direction_code : cases[i].filled_code;
            EXPECT_EQ(row.grid.codes(0, static_cast<int>(i)), expected)
                << "mode " << mode << " value " << cases[i].value;
        }
        EXPECT_EQ(row.header.zmin, 0);
        EXPECT_EQ(row.header.zmax, 360);
        // Once coded, the values shrink to a 2 by 2 grid, so later steps must read the codes.
        EXPECT_EQ(row.grid.values.rows(), 2);
        EXPECT_EQ(row.grid.values.cols(), 2);
    }
}

TEST(PrepareSources, CodesEveryRowOfAGrid) {
    grid_header header = testing::square_header(3, 2);
    coded_grid grid;
    grid.values.resize(3, 2, -9999.0f);
    grid.values(0, 1) = 90.0f;
    grid.values(2, 0) = 270.4f;
    scripted_platform ui;
    ASSERT_TRUE(show_outcome(ui, prepare_sources(grid, header, "src.grd", 1, 2, ui)));
    EXPECT_EQ(grid.codes.rows(), 3);
    EXPECT_EQ(grid.codes.cols(), 2);
    EXPECT_EQ(grid.codes(0, 1), 90);
    EXPECT_EQ(grid.codes(2, 0), 270);
    EXPECT_EQ(grid.codes(1, 1), -1);
}

TEST(PrepareSources, RefusesTheWholeGridForAValueAbove360) {
    // 360.5 would round to the even 360, so the limit has to apply to the unrounded value. NaN
    // fails every ordered comparison, so a plain test for above 360 would let it through.
    const float refused[] = {360.5f, surfer_blank, std::numeric_limits<float>::quiet_NaN()};
    for (const float bad : refused) {
        // Valid values stand before the bad one, so codes already written for them must not
        // survive the refusal.
        source_row row({10.0f, -9999.0f, 20.0f, bad, 30.0f});
        const grid_header before = row.header;
        scripted_platform ui;
        // A bar is already up, so the checks below can see the refusal take it down.
        ui.show_progress("Read: src.grd", 16000, true);

        EXPECT_FALSE(show_outcome(ui, prepare_sources(row.grid, row.header, "src.grd", 1, 2, ui)))
            << bad;

        ASSERT_EQ(ui.messages().size(), 1u);
        const auto message = ui.messages()[0];
        EXPECT_EQ(message.title, "Value of the value are > 360\u00b0 in file: src.grd");
        EXPECT_EQ(message.text, "");
        EXPECT_EQ(message.icon, message_icon::critical);
        EXPECT_EQ(ui.events().back().what, event_kind::end_progress);
        EXPECT_EQ(ui.status_text(), "");
        EXPECT_EQ(ui.gauge(), 0);
        EXPECT_FALSE(ui.bar_visible());

        EXPECT_FALSE(row.grid.ready);
        EXPECT_EQ(row.header, before);
        EXPECT_EQ(row.grid.codes, code_grid(2, 2, 0));
        EXPECT_EQ(row.grid.values, value_grid(2, 2, 0.0f));
    }
}

// A refusal does not clear ready, so callers must go by the outcome. Mode 0 refuses 400 too,
// although it would not use the value as a direction.
TEST(PrepareSources, LeavesReadyAloneOnRefusal) {
    source_row row({400.0f});
    row.grid.ready = true;
    scripted_platform ui;
    EXPECT_FALSE(show_outcome(ui, prepare_sources(row.grid, row.header, "s.asc", 1, 0, ui)));
    EXPECT_TRUE(row.grid.ready);
}

}  // namespace
}  // namespace velmora
