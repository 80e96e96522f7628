// The warnings of a run whose result is written but may mislead, and the
// refusal of counts that a text grid cannot hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/run_command.h"
#include "commands/run_steps.h"
#include "prompts/project_prompts.h"
#include "support/plane_grids.h"

namespace velmora {
namespace {

using strings = std::vector<std::string>;

// A 5 x 5 plane falling 10 m per 10 m cell towards the south.
std::string plane_5x5(const std::string& middle_row = "120 120 120 120 120") {
    // Lines run from north to south, so the middle row is the third from either side. Passing 60
    // as its centre value digs a pit 60 m below the plane there.
    return "ncols 5\r\nnrows 5\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n"
           "140 140 140 140 140\r\n130 130 130 130 130\r\n" +
           middle_row + "\r\n110 110 110 110 110\r\n100 100 100 100 100\r\n";
}

// The header is the one plane_5x5 writes, so the two grids pass the comparison of areas. The
// caller gives five lines, the northern one first, with 1 for a source and -1 for none.
std::string sources_5x5(const std::string& rows) {
    return "ncols 5\r\nnrows 5\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n" + rows;
}

// Nine sources with a free ring of one cell around them, so none lies on the frame and only the
// centre is an inner cell.
const std::string block = sources_5x5(
    "-1 -1 -1 -1 -1\r\n-1 1 1 1 -1\r\n-1 1 1 1 -1\r\n-1 1 1 1 -1\r\n-1 -1 -1 -1 -1\r\n");

// With use_all at 1 every source cell takes part, with 0 only the border cells of the source
// areas. The cone slope is given as text, in degrees, the way the form holds it.
struct run_case : testing::command_fixture {
    run_case(const std::string& dem, const std::string& sources, const std::string& cone,
             int use_all) {
        pick(dem, sources, dir.file("out.asc"), 0);  // reach
        state.fields.Cone_slope = cone;
        all_value_clicked(state.fields, state.parameters, use_all);
    }
};

// In the first case the source is the middle cell of the northern row on a grid of 3 columns by 4
// rows. It reaches the nine cells below it; the outer ones among them are 2, 2 and 3 in the three
// rows, which makes the 7 of the warning. The source lies on the frame too but is not counted.
TEST(RunWarnings, EachCaseWarnsOnceAfterTheWrite) {
    struct row {
        const char* what;
        std::string dem, sources, cone;
        int use_all;
        strings warnings;
    };
    // An 80 degree cone sinks about 56.7 m per 10 m, far more than the plane's 10 m. The pit at 60
    // m lies 70 m below its northern neighbour and 60 m below those beside it, so they do reach
    // it, yet it is a source and does not count as a cell beyond them. In the last case a 40
    // degree cone sinks 8.4 m per 10 m: it reaches the next cell south, 10 m lower, but not the
    // frame, 11 m lower where 16.8 m are needed.
    const row rows[] = {
        {"the reach runs off the southern edge",
         plane_dem,
         one_source,
         "30",
         1,
         {"out.asc: the reach touches the DEM's frame (7 cells reached on the outer cells): the "
          "runout may continue beyond the DEM"}},
        {"a cone steeper than the ground",
         plane_dem,
         one_source,
         "80",
         1,
         {"out.asc: no cell beyond the sources is reached: the cone is steeper than every slope "
          "below the sources"}},
        // The inner cell of the block is a pit its border sources reach; it
        // is a source all the same, though the border left it out.
        {"the border's inner cells are sources",
         plane_5x5("120 120 60 120 120"),
         block,
         "80",
         0,
         {"out.asc: no cell beyond the sources is reached: the cone is steeper than every slope "
          "below the sources"}},
        {"the reach stays inside",
         plane_5x5(),
         block,
         "80",
         1,
         {"out.asc: no cell beyond the sources is reached: the cone is steeper than every slope "
          "below the sources"}},
        {"sources on the frame left out by the border",
         plane_5x5(),
         sources_5x5("1 1 1 1 1\r\n-1 -1 -1 -1 -1\r\n-1 -1 -1 -1 -1\r\n-1 -1 -1 -1 -1\r\n"
                     "-1 -1 -1 -1 -1\r\n"),
         "30",
         0,
         {"out.asc: 5 source cells on the DEM's frame dropped: the border cells of the sources "
          "leave out the outermost rows and columns (use all source cells to keep them)"}},
        // The plane flattens at its southern row: the reach ends a row before it.
        {"all cells kept, the reach inside the frame",
         "ncols 5\r\nnrows 5\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n"
         "140 140 140 140 140\r\n130 130 130 130 130\r\n120 120 120 120 120\r\n"
         "110 110 110 110 110\r\n109 109 109 109 109\r\n",
         sources_5x5("-1 -1 -1 -1 -1\r\n-1 -1 -1 -1 -1\r\n-1 -1 1 -1 -1\r\n-1 -1 -1 -1 -1\r\n"
                     "-1 -1 -1 -1 -1\r\n"),
         "40",
         1,
         {}},
    };
    for (const row& k : rows) {
        SCOPED_TRACE(k.what);
        // A new fixture for each case, so that warnings and files of one case cannot show up in
        // the next.
        run_case run(k.dem, k.sources, k.cone, k.use_all);
        ASSERT_EQ(run_cone_command(run.state, run.ui), command_status::done)
            << (run.ui.message_texts().empty() ? "" : run.ui.message_texts().front());
        EXPECT_TRUE(std::filesystem::exists(run.dir.file("out.asc")));
        EXPECT_TRUE(run.ui.message_texts().empty());
        // The whole list is compared, so a second warning, or any warning in the last case, fails
        // the test as surely as a missing one.
        EXPECT_EQ(run.ui.warning_texts(), k.warnings);
    }
}

TEST(RunWarnings, CountsATextGridCannotHoldAreRefusedBeforeTheFileIsTouched) {
    struct row {
        const char* name;
        double zmax;
        bool written;
        bool codes = true;  // false: energies, whose values any text grid holds
    };
    // The limit lies between 31999, which is written, and 32000, which is refused for the text
    // formats. The GeoTIFF takes 40000, and so does a text grid when the result is not made of
    // counts.
    const row rows[] = {
        {"c.asc", 31999, true},  {"c.asc", 32000, false}, {"c.grd", 32000, false},
        {"c.txt", 40000, false}, {"c.tif", 40000, true},  {"e.asc", 40000, true, false},
    };
    for (const row& k : rows) {
        SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.zmax));
        testing::command_fixture f;
        // The file exists beforehand, so a refusal can be seen to leave its bytes alone. The
        // result is then filled in by hand and handed to write_result without a run.
        const std::string path = f.dir.write(k.name, "previous\r\n");
        f.state.result_header.nrows = 1;
        f.state.result_header.ncols = 2;
        f.state.result_header.dx = f.state.result_header.dy = 10;
        f.state.result_header.zmin = -1;
        f.state.result_header.zmax = k.zmax;
        // Both grids below carry the same large value, so this flag alone decides whether the
        // result is taken as counts and the limit applies.
        f.state.result_grid.ready = k.codes;
        f.state.result_grid.codes.resize(1, 2, -1);
        f.state.result_grid.codes(0, 1) = static_cast<std::int32_t>(k.zmax);
        f.state.result_grid.values.resize(1, 2, -1.0f);
        f.state.result_grid.values(0, 1) = static_cast<float>(k.zmax);
        const command_status status = write_result(f.state, f.ui, path);
        if (k.written) {
            EXPECT_EQ(status, command_status::done);
            EXPECT_NE(read_bytes(path), "previous\r\n");
            continue;
        }
        EXPECT_EQ(status, command_status::not_written);
        EXPECT_EQ(f.ui.message_texts(),
                  strings{std::string(k.name) + ": counts reach " +
                          std::to_string(static_cast<int>(k.zmax)) +
                          ", beyond what a text grid holds (below 32000); a GeoTIFF output "
                          "(.tif) holds them"});
        EXPECT_EQ(read_bytes(path), "previous\r\n");
        // The distance between the iterators is the number of entries in the folder. One entry
        // means the refusal left no second file beside the old one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

}  // namespace
}  // namespace velmora
