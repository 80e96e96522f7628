// The mode the engines record: the one a command asks for, or the project's
// output type as the project file numbers it.

#include "engine/cone_parameters.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/cone_setup.h"

namespace velmora {
namespace {

// Each row goes through mode_of and through make_cone_setup, which must record the same mode. In
// the table value_method matters for methods 2 and 3: 2/0 gives max_energy and 2/1 mean_energy.
// The last two rows also ask for a mode, and it wins, so 2/1 with envelope asked records envelope.
TEST(ConeParameters, AModeAskedForWinsOverTheOutputTypeWhichSaysOtherwise) {
    struct row {
        std::int32_t method, value_method;
        std::optional<cone_mode> asked;
        cone_mode recorded;
    };
    const row rows[] = {
        {0, 0, std::nullopt, cone_mode::reach},
        {1, 0, std::nullopt, cone_mode::count},
        {2, 0, std::nullopt, cone_mode::max_energy},
        {2, 1, std::nullopt, cone_mode::mean_energy},
        {3, 0, std::nullopt, cone_mode::max_velocity},
        {3, 1, std::nullopt, cone_mode::mean_velocity},
        {4, 0, std::nullopt, cone_mode::envelope},
        {5, 0, std::nullopt, cone_mode::reach_angle},
        {-1, 0, std::nullopt, cone_mode::reach},  // after Close
        {2, 1, cone_mode::envelope, cone_mode::envelope},
        {1, 0, cone_mode::reach_angle, cone_mode::reach_angle},
    };
    // make_cone_setup needs a header as well, so it gets a small grid of 2 x 2 cells, 10 wide and
    // 10 long. mode_of works from the parameters alone.
    grid_header header;
    header.nrows = header.ncols = 2;
    header.dx = header.dy = 10;
    for (const row& k : rows) {
        cone_parameters p;
        p.method = k.method;
        p.value_method = k.value_method;
        p.cone_angle = 30;
        p.mode = k.asked;
        EXPECT_EQ(mode_of(p), k.recorded) << k.method << " " << k.value_method;
        EXPECT_EQ(make_cone_setup(header, p).mode, k.recorded) << k.method;
    }
}

}  // namespace
}  // namespace velmora
