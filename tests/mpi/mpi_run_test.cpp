#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

// velmora-mpi under mpirun with 1, 2 and 4 processes against velmora-cli
// run on the same project: the same bytes in every output type, from ESRI,
// Surfer and GeoTIFF inputs into text and GeoTIFF outputs; a failing tile
// named, the previous output kept, and
// --resume after it giving the same file without computing the finished
// tiles again.

namespace {

constexpr int rows = 90;
constexpr int cols = 70;

// Ground falling to the south with bands of cliffs, one decimal as a DEM
// file holds it.
double ground(int r, int c) {
    const double band = std::floor(r / 12.0);
    const double z = 800.0 + 6.0 * r + 2.0 * std::sin(c / 5.0) * 10.0 + 45.0 * band +
                     15.0 * std::cos((r + c) / 7.0);
    return std::round(z * 10.0) / 10.0;
}

// Source cells on the cliffs' tops, each with its downhill azimuth.
int source_code(int r, int c) {
    if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1) return -1;
    if (r % 12 != 11 && r % 12 != 10) return -1;
    return (180 + 7 * c) % 360;
}

std::string esri_grid(bool sources, const std::string& bad_cell_row = {}) {
    std::string text = "ncols " + std::to_string(cols) + "\nnrows " + std::to_string(rows) +
                       "\nxllcorner 2600000\nyllcorner 1200000\ncellsize 5\nNODATA_value -9999\n";
    char cell[32];
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            if (sources)
                std::snprintf(cell, sizeof cell, "%d ", source_code(r, c));
            else
                std::snprintf(cell, sizeof cell, "%.1f ", ground(r, c));
            text += (!bad_cell_row.empty() && r == std::stoi(bad_cell_row) && c == 3) ? "x " : cell;
        }
        text += "\n";
    }
    return text;
}

std::string surfer_dem() {
    std::string text = "DSAA\n" + std::to_string(cols) + " " + std::to_string(rows) +
                       "\n2600002.5 2600347.5\n1200002.5 1200447.5\n0 5000\n";
    char cell[32];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            std::snprintf(cell, sizeof cell, "%.1f ", ground(r, c));
            text += cell;
        }
        text += "\n";
    }
    return text;
}

struct project_choice {
    int method = 3;
    int value_method = 0;
    int angle_option = 0;
    int use_all_values = 0;
    std::string dem = "dem.asc";
    std::string sources = "sources.asc";
    std::string output = "out.asc";
};

std::string project_text(const project_choice& p) {
    return "Comment:\tmpi test\nDTM_filename:\t" + p.dem + "\nSource_point_file_name:\t" +
           p.sources + "\nOutput_file:\t" + p.output + "\nMethod:\t" + std::to_string(p.method) +
           "\nAngle_option:\t" + std::to_string(p.angle_option) + "\nUse_all_values:\t" +
           std::to_string(p.use_all_values) +
           "\nCone_angle:\t32.0\nMean_bloc_mass:\t1500.0\nSpeed_factor:\t1.0\nValue_method:\t" +
           std::to_string(p.value_method) + "\nRange_direction:\t40.0\n";
}

struct mpi_result {
    int code = -1;
    std::string err;
};

// mpirun -n processes velmora-mpi run PROJECT [extra], root allowed when the
// tests run as root.
mpi_result run_mpi(int processes, const std::string& project,
                   const std::vector<std::string>& extra = {}, const std::string& env = {}) {
    temp_dir capture;
    std::string command = env.empty() ? "" : env + " ";
    command += shell_quoted(VELMORA_MPIEXEC);
    if (geteuid() == 0) command += " --allow-run-as-root";
    command += " --oversubscribe -n " + std::to_string(processes) + " " +
               shell_quoted(VELMORA_MPI_PATH) + " run " + shell_quoted(project);
    for (const std::string& a : extra) command += " " + shell_quoted(a);
    command += " >/dev/null 2>" + shell_quoted(capture.file("err"));
    const int status = std::system(command.c_str());
    mpi_result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_bytes(capture.file("err"));
    return r;
}

class mpi_run : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.write("dem.asc", esri_grid(false));
        dir_.write("dem.grd", surfer_dem());
        dir_.write("sources.asc", esri_grid(true));
        // The same grids as GeoTIFFs, as velmora-cli writes them.
        for (const char* name : {"dem", "sources"}) {
            const std::string asc = dir_.file(std::string(name) + ".asc");
            const std::string tif = dir_.file(std::string(name) + ".tif");
            const cli_result r = run_cli({"convert", asc, tif, "--quiet"});
            ASSERT_EQ(r.code, 0) << r.err;
        }
    }
    std::string project(const project_choice& p) { return dir_.write("p.prc", project_text(p)); }
    // velmora-cli run's output for the project, the output then removed.
    std::string one_process(const project_choice& p) {
        const cli_result r = run_cli({"run", project(p), "--quiet"});
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string bytes = read_bytes(dir_.file(p.output));
        std::filesystem::remove(dir_.file(p.output));
        return bytes;
    }
    temp_dir dir_;
};

TEST_F(mpi_run, every_output_type_is_the_one_of_one_process) {
    struct output_case {
        int method, value_method, angle_option, use_all_values;
        const char* dem;
        const char* sources;
        const char* output;
        std::vector<std::string> tiles;
    };
    const output_case cases[] = {
        {0, 0, 0, 0, "dem.asc", "sources.asc", "out.asc", {}},
        {1, 0, 0, 0, "dem.asc", "sources.asc", "out.asc", {"--tile-rows", "7"}},
        {1, 0, 2, 1, "dem.grd", "sources.asc", "out.grd", {}},
        {2, 0, 0, 0, "dem.asc", "sources.asc", "out.grd", {"--tile-rows", "13"}},
        {2, 1, 0, 1, "dem.asc", "sources.asc", "out.asc", {}},
        {3, 0, 0, 0, "dem.grd", "sources.asc", "out.asc", {"--tile-rows", "1"}},
        {3, 1, 2, 0, "dem.asc", "sources.asc", "out.asc", {"--tile-rows", "30"}},
        // GeoTIFF inputs read by windows, GeoTIFF outputs written as the tiles come.
        {0, 0, 0, 0, "dem.tif", "sources.tif", "out.tif", {"--tile-rows", "7"}},
        {1, 0, 2, 0, "dem.tif", "sources.tif", "out.tif", {}},
        {1, 0, 0, 1, "dem.tif", "sources.asc", "out.asc", {"--tile-rows", "1"}},
        {2, 0, 0, 0, "dem.asc", "sources.tif", "out.tif", {"--tile-rows", "13"}},
        {2, 1, 2, 1, "dem.tif", "sources.tif", "out.grd", {}},
        {3, 0, 0, 0, "dem.grd", "sources.tif", "out.tif", {"--tile-rows", "30"}},
        {3, 1, 0, 0, "dem.tif", "sources.tif", "out.tif", {"--tile-rows", "11"}},
    };
    for (const output_case& c : cases) {
        project_choice p;
        p.method = c.method;
        p.value_method = c.value_method;
        p.angle_option = c.angle_option;
        p.use_all_values = c.use_all_values;
        p.dem = c.dem;
        p.sources = c.sources;
        p.output = c.output;
        const std::string expected = one_process(p);
        ASSERT_GT(expected.size(), 500u);  // a GeoTIFF of these cells is under 1 kB
        for (const int processes : {1, 2, 4}) {
            const std::string what = "method " + std::to_string(c.method) + "/" +
                                     std::to_string(c.value_method) + " from " + c.dem + " and " +
                                     c.sources + " to " + c.output + " on " +
                                     std::to_string(processes);
            const mpi_result r = run_mpi(processes, project(p), c.tiles);
            ASSERT_EQ(r.code, 0) << what << "\n" << r.err;
            EXPECT_EQ(read_bytes(dir_.file(p.output)), expected) << what;
            EXPECT_FALSE(std::filesystem::exists(dir_.file(p.output + ".tiles"))) << what;
            std::filesystem::remove(dir_.file(p.output));
        }
    }
}

TEST_F(mpi_run, resume_after_a_failed_tile_gives_the_same_file) {
    for (const char* ending : {"asc", "tif"}) {
        project_choice p;
        p.method = 1;
        p.dem = std::string("dem.") + ending;
        p.sources = std::string("sources.") + ending;
        p.output = std::string("out.") + ending;
        const std::string expected = one_process(p);
        dir_.write(p.output, "previous");
        const std::vector<std::string> tiles = {"--tile-rows", "10"};  // 9 tiles

        // Process 1 takes tiles 1, 3, 5 and 7: 1 and 3 are recorded before 5 fails.
        mpi_result r = run_mpi(2, project(p), tiles, "VELMORA_MPI_FAIL_TILE=5");
        EXPECT_NE(r.code, 0) << ending;
        EXPECT_NE(r.err.find("tile 5 of 9 (rows 50 to 59): "), std::string::npos) << r.err;
        EXPECT_EQ(read_bytes(dir_.file(p.output)), "previous") << ending;
        EXPECT_TRUE(std::filesystem::exists(dir_.file(p.output + ".tiles/tile-1.bin"))) << ending;

        // Tile 1 is not computed again, so its failure does not happen.
        r = run_mpi(2, project(p), {"--tile-rows", "10", "--resume"}, "VELMORA_MPI_FAIL_TILE=1");
        ASSERT_EQ(r.code, 0) << ending << "\n" << r.err;
        EXPECT_EQ(read_bytes(dir_.file(p.output)), expected) << ending;
        EXPECT_FALSE(std::filesystem::exists(dir_.file(p.output + ".tiles"))) << ending;

        // Without --resume every tile is computed again.
        r = run_mpi(2, project(p), tiles, "VELMORA_MPI_FAIL_TILE=1");
        EXPECT_NE(r.code, 0) << ending;
        EXPECT_NE(r.err.find("tile 1 of 9 (rows 10 to 19): "), std::string::npos) << r.err;
    }
}

TEST_F(mpi_run, a_refused_tile_is_named_with_its_file_and_the_output_is_kept) {
    project_choice p;
    dir_.write("dem.asc", esri_grid(false, "37"));
    dir_.write(p.output, "previous");
    const mpi_result r = run_mpi(4, project(p), {"--tile-rows", "10"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("tile 3 of 9 (rows 30 to 39): Data not numeric!"), std::string::npos)
        << r.err;
    EXPECT_EQ(read_bytes(dir_.file(p.output)), "previous");

    // Line of sight needs ground beyond a tile's rows: refused, before any tile.
    dir_.write("dem.asc", esri_grid(false));
    dir_.write("los.prc", project_text(p) + "Line_of_sight:\t1\n");
    const mpi_result sight = run_mpi(2, dir_.file("los.prc"));
    EXPECT_EQ(sight.code, 1);
    EXPECT_NE(sight.err.find("line-of-sight option is not computed across processes"),
              std::string::npos)
        << sight.err;
    EXPECT_EQ(read_bytes(dir_.file(p.output)), "previous");

    // A project the run refuses stops every process before any tile.
    p.dem = "missing.asc";
    const mpi_result refused = run_mpi(2, project(p));
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(read_bytes(dir_.file(p.output)), "previous");
}

}  // namespace
