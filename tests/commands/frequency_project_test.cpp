// The passage frequency as a function over the validated project and its
// request: its refusals, through what it answers, with nothing shown on the
// way (the window and the batch tool show the answer).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "commands/frequency_command.h"
#include "commands/project_commands.h"
#include "engine/command_fixture.h"
#include "nothing_shown.h"
#include "platform/file_dialogs.h"
#include "support/plane_grids.h"
#include "tools/energy_band_files.h"

namespace velmora::testing {
namespace {

// A request that passes the checks as it stands; each test then spoils or extends the part it is
// about.
frequency_request sound_request(const std::string& output) {
    frequency_request r;
    r.output = output;
    r.rate = 0.5;
    r.slopes = {slope_distribution::kind::normal, 40, 5};
    return r;
}

// The check takes the request alone, without a project or a platform, so each refusal depends only
// on the values given.
TEST(FrequencyRequest, IsRefusedBeforeAnyProjectIsLookedAt) {
    const std::string rates = "Energy thresholds: give kJ above 0, ascending";
    const double inf = std::numeric_limits<double>::infinity();
    struct row {
        const char* name;
        double rate;
        std::string rate_grid;
        std::vector<double> energies;
        std::string reason;  // empty: sound
    };
    // Thresholds must rise strictly from above 0 and stay finite, so 30, 30 is refused like 0, 30.
    // A rate of 0 passes once a rate grid is named; rates.asc is not written here, so its contents
    // are not part of this check.
    const row rows[] = {
        {"sound", 0.5, "", {30, 300}, ""},
        {"no rate", 0, "", {}, "Release rate 0: it must be above 0 blocks a year"},
        {"a rate grid instead", 0, "rates.asc", {}, ""},
        {"an endless rate", inf, "", {}, "Release rate Inf: it must be above 0 blocks a year"},
        {"thresholds repeated", 0.5, "", {30, 30}, rates},
        {"a threshold of 0", 0.5, "", {0, 30}, rates},
        {"an endless threshold", 0.5, "", {30, inf}, rates},
    };
    for (const row& k : rows) {
        SCOPED_TRACE(k.name);
        frequency_request r = sound_request("f.asc");
        r.rate = k.rate;
        r.rate_grid = k.rate_grid;
        r.energies = k.energies;
        const outcome said = frequency_request_refusal(r);
        EXPECT_EQ(said.ok(), k.reason.empty());
        EXPECT_EQ(said.reason(), k.reason);
        if (!said.ok()) EXPECT_EQ(said.messages().back().icon, message_icon::critical);
    }
    frequency_request flat = sound_request("f.asc");
    // With its second parameter at 0 the distribution is refused too, and the request repeats the
    // words of distribution_problem instead of having its own.
    flat.slopes.second = 0;
    EXPECT_EQ(frequency_request_refusal(flat).reason(), distribution_problem(flat.slopes));
}

// The plane's project validated as the window leaves it, energies possible.
struct frequency_case : command_fixture {
    // The fields must be filled before validate_state, which turns them into the parameters the
    // command reads. Both energy fields are set, since thresholds need a block mass and a speed
    // factor above 0.
    frequency_case() {
        pick(plane_dem, one_source, dir.file("out.asc"), 2);
        state.fields.Factor_ernergies = "1000";
        state.fields.speed_factor = "1.0";
        EXPECT_TRUE(validate_state(state, ui));
    }
};

TEST(ProjectPassageFrequency, RefusalsNameTheFileAndTheProblem) {
    const std::string plane_rates = esri(3, 4, "1 1 1\r\n1 1 1\r\n1 1 1\r\n1 1 1\r\n");
    struct refusal {
        const char* name;
        std::string output;
        std::string rates;  // a rate grid's cells; empty: the rate
        std::vector<double> energies;
        bool massless;
        command_status ending;
        std::string reason;  // empty: checked below
    };
    // Each row breaks one condition. The rate grid of three rows misses the lattice of the
    // four-row DEM, and a single cell of -2 is enough to refuse the right-sized one. Only the
    // missing folder ends as not_written; the others end as stopped.
    const refusal rows[] = {
        {"energies without a mass",
         "f.asc",
         "",
         {30},
         true,
         command_status::stopped,
         "Energy thresholds need a block mass and a speed factor above 0: the project gives 0 "
         "kg and 1"},
        {"rates off the lattice",
         "f.asc",
         esri(3, 3, "1 1 1\r\n1 1 1\r\n1 1 1\r\n"),
         {},
         false,
         command_status::stopped,
         "rates.asc: the rate grid must lie on the DEM's lattice"},
        {"a rate below 0",
         "f.asc",
         esri(3, 4, "1 1 1\r\n1 -2 1\r\n1 1 1\r\n1 1 1\r\n"),
         {},
         false,
         command_status::stopped,
         "rates.asc: a release rate below 0 (-2)"},
        {"no output folder",
         "missing/f.asc",
         "",
         {},
         false,
         command_status::not_written,
         std::generic_category().message(ENOENT)},
        {"a band over the rates", "f.asc", plane_rates, {30}, false, command_status::stopped, ""},
    };
    for (const refusal& k : rows) {
        SCOPED_TRACE(k.name);
        frequency_case f;
        // Zeroed after validation, so that the refusal comes from the frequency function and not
        // from validate_state.
        if (k.massless) f.state.parameters.mean_block_mass = 0;
        frequency_request r = sound_request(f.dir.file(k.output));
        r.energies = k.energies;
        if (!k.rates.empty()) r.rate_grid = f.dir.write("rates.asc", k.rates);
        if (k.reason.empty())  // the band of 30 kJ named as the rate grid itself
            r.rate_grid = f.dir.write(file_name_of(energy_band_path(r.output, 30)), plane_rates);
        const outcome said = project_passage_frequency(f.state, r, f.ui);
        EXPECT_EQ(said.status(), k.ending);
        // The text around the path is left open in this row; it only has to name the file that
        // would serve as both input and output.
        if (k.reason.empty()) {
            EXPECT_NE(said.reason().find(r.rate_grid), std::string::npos) << said.reason();
        } else {
            EXPECT_EQ(said.reason(), k.reason);
        }
        EXPECT_FALSE(showed_anything(f.ui));
        // A refusal must leave no file behind at the output path, whichever check it came from.
        EXPECT_FALSE(std::filesystem::exists(r.output));
    }
}

// The rate grid has a single positive cell, zeros and one cell without data, and still passes
// where -2 was refused. The outcome itself must carry the ended display, as nothing is shown; both
// the overall grid and the 30 kJ band must exist.
TEST(ProjectPassageFrequency, WritesEveryBandAndLeavesTheDisplayToEndOnceShown) {
    frequency_case f;
    frequency_request r = sound_request(f.dir.file("f.asc"));
    r.energies = {30};
    // No blocks from a cell of rate 0 or without a rate: no rate below 0.
    r.rate_grid = f.dir.write("rates.asc", esri(3, 4, "0 1 -9999\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n"));
    const outcome said = project_passage_frequency(f.state, r, f.ui);
    ASSERT_TRUE(said.ok()) << said.reason();
    EXPECT_TRUE(said.messages().empty());
    EXPECT_EQ(said.after(), display_after::ended);
    EXPECT_FALSE(showed_anything(f.ui));
    EXPECT_TRUE(std::filesystem::exists(r.output));
    EXPECT_TRUE(std::filesystem::exists(energy_band_path(r.output, 30)));
}

}  // namespace
}  // namespace velmora::testing
