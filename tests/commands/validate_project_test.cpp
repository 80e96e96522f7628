// The comparison of the project's reach with mapped events as a function
// over the validated project and the request: its refusals, through what it
// answers, with nothing shown on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/project_commands.h"
#include "commands/validate_command.h"
#include "engine/command_fixture.h"
#include "nothing_shown.h"
#include "support/plane_grids.h"

namespace velmora::testing {
namespace {

// The cells below the source on the plane, as observed.
const std::string below_source = esri(3, 4, "0 1 0\r\n0 1 0\r\n0 1 0\r\n0 0 0\r\n");

// The project is validated first, as the function under test works on a validated project. The
// request then holds a grid with three observed cells and two slopes, a combination that passes.
struct validation_case : command_fixture {
    validation_case() {
        pick(plane_dem, one_source, dir.file("out.asc"), 0);
        EXPECT_TRUE(validate_state(state, ui));
        request.observed = dir.write("observed.asc", below_source);
        request.slopes = {30, 40};
    }
    validation_request request;
    validation_outcome result;
};

TEST(ValidateProject, SlopesAreSoundAboveZeroUpToNinety) {
    const std::string refused =
        "No cone slopes to validate: they must lie above 0 and up to 90 degrees";
    struct row {
        std::vector<double> slopes;
        bool sound;
    };
    // The lower bound is open and the upper one included: 1e-9 and 90 pass, 0 and 90.000001 do
    // not. One bad slope refuses the whole list, and so does an empty list.
    const row rows[] = {{{}, false},      {{0, 30}, false},         {{1e-9, 30}, true},
                        {{30, 90}, true}, {{30, 90.000001}, false}, {{-5}, false}};
    for (const row& k : rows) {
        validation_request request;
        request.slopes = k.slopes;
        const outcome said = validation_slopes_refusal(request);
        EXPECT_EQ(said.ok(), k.sound) << k.slopes.size();
        if (k.sound) continue;
        EXPECT_EQ(said.reason(), refused);
        EXPECT_EQ(said.messages().back().icon, message_icon::critical);
    }

    // The same check must also guard the full function: the same words come back and no progress
    // text is recorded.
    validation_case v;
    v.request.slopes = {0, 30};
    const outcome said = validate_project(v.state, v.request, v.result, v.ui);
    EXPECT_EQ(said.reason(), refused);
    EXPECT_TRUE(v.progress_texts().empty());  // refused before anything is read
}

TEST(ValidateProject, RefusalsNameTheFileAndTheProblem) {
    struct refusal {
        const char* name;
        std::string observed;  // the observed grid's cells
        std::string area;      // the study area's cells; empty: none
        std::string layer;
        std::string reason;  // after the observed or area file's path
    };
    // In the last row the study area is 0 in exactly the three cells that were observed, so it
    // leaves nothing to compare, just like a grid with no observed cell.
    const refusal rows[] = {
        {"another area", esri(3, 3, "1 1 1\r\n1 1 1\r\n1 1 1\r\n"), "", "",
         ": the grid does not cover the DEM's area cell for cell"},
        {"a layer of a grid", below_source, "", "deposits",
         ": a grid has no layers; --layer names a layer of vector data"},
        {"nothing observed", esri(3, 4, "0 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n"), "", "",
         ": no observed cell lies inside the study area"},
        {"observed outside the area", below_source,
         esri(3, 4, "1 0 1\r\n1 0 1\r\n1 0 1\r\n1 1 1\r\n"), "",
         ": no observed cell lies inside the study area"},
    };
    for (const refusal& k : rows) {
        SCOPED_TRACE(k.name);
        validation_case v;
        // This replaces the sound grid written by the constructor under the same name.
        v.request.observed = v.dir.write("observed.asc", k.observed);
        if (!k.area.empty()) v.request.area = v.dir.write("area.asc", k.area);
        v.request.layer = k.layer;
        const outcome said = validate_project(v.state, v.request, v.result, v.ui);
        EXPECT_EQ(said.status(), command_status::stopped);
        // Even the refusal caused by the study area names the observed file.
        EXPECT_EQ(said.reason(), v.request.observed + k.reason);
        EXPECT_EQ(said.messages().back().icon, message_icon::critical);
        EXPECT_FALSE(showed_anything(v.ui));
    }

    // With an area of zeros no DEM cell is left either, and this refusal comes ahead of the one
    // about observed cells: it names the DEM file.
    validation_case empty_area;
    empty_area.request.area =
        empty_area.dir.write("area.asc", esri(3, 4, "0 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n"));
    const outcome said =
        validate_project(empty_area.state, empty_area.request, empty_area.result, empty_area.ui);
    EXPECT_EQ(said.reason(), empty_area.state.parameters.dem_file_name +
                                 ": the DEM has no cell with an elevation in the study area");
}

// The result comes back through the reference argument, while the outcome only says how the run
// ended.
TEST(ValidateProject, ASummaryOfEverySlopeAndTheDisplayToEndOnceShown) {
    validation_case v;
    const outcome said = validate_project(v.state, v.request, v.result, v.ui);
    ASSERT_TRUE(said.ok()) << said.reason();
    EXPECT_TRUE(said.messages().empty());
    EXPECT_EQ(said.after(), display_after::ended);
    EXPECT_FALSE(showed_anything(v.ui));
    // Two slopes were requested, so two rows come back, with 30 first as in the request.
    ASSERT_EQ(v.result.summary.rows.size(), 2u);
    EXPECT_EQ(v.result.summary.rows[0].slope, 30);
    EXPECT_GT(v.result.summary.rows[0].tp, 0);
    EXPECT_FALSE(v.result.points);
}

}  // namespace
}  // namespace velmora::testing
