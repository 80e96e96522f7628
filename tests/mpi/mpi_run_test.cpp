#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "grids/grid_metadata.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

// velmora-mpi under mpirun with 1, 2 and 4 processes against velmora-cli
// run on the same project: the same bytes in every output type, from ESRI,
// Surfer and GeoTIFF inputs into text and GeoTIFF outputs; a failing tile
// named, the previous output kept, and
// --resume after it giving the same file without computing the finished
// tiles again; tiles that were altered, replaced or made from other inputs
// computed again, and a tiles folder the program did not make refused.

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
    // A session folder of its own: mpirun calls started at the same moment
    // race for the shared one under /tmp.
    command += " --mca orte_tmpdir_base " + shell_quoted(capture.path().string());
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
    // velmora-mpi on `processes` processes writes `expected`; the output is
    // then removed.
    void expect_bytes(int processes, const project_choice& p, const std::vector<std::string>& extra,
                      const std::string& expected, const std::string& what) {
        const mpi_result r = run_mpi(processes, project(p), extra);
        ASSERT_EQ(r.code, 0) << what << "\n" << r.err;
        EXPECT_EQ(read_bytes(dir_.file(p.output)), expected) << what;
        std::filesystem::remove(dir_.file(p.output));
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

// Each process's propagation on several threads, over tiles of several
// groups of target rows and tiles of fewer rows than a group: the bytes of
// one process in the modes of each kind of accumulator.
TEST_F(mpi_run, threads_in_each_process_give_the_bytes_of_one_process) {
    struct thread_case {
        int method, value_method, angle_option;
        const char* dem;
        const char* output;
        std::vector<std::string> tiles;
    };
    const thread_case cases[] = {
        {3, 0, 0, "dem.asc", "out.asc", {}},
        {1, 0, 2, "dem.tif", "out.tif", {"--tile-rows", "40"}},
        {0, 0, 0, "dem.asc", "out.asc", {"--tile-rows", "5"}},
        {2, 1, 0, "dem.grd", "out.grd", {"--tile-rows", "31"}},
    };
    for (const thread_case& c : cases) {
        project_choice p;
        p.method = c.method;
        p.value_method = c.value_method;
        p.angle_option = c.angle_option;
        p.dem = c.dem;
        p.output = c.output;
        const std::string expected = one_process(p);
        for (const int processes : {1, 3}) {
            for (const char* threads : {"2", "3"}) {
                const std::string what = "method " + std::to_string(c.method) + " to " + c.output +
                                         " on " + std::to_string(processes) + " x " + threads;
                std::vector<std::string> extra = c.tiles;
                extra.insert(extra.end(), {"--threads", threads});
                expect_bytes(processes, p, extra, expected, what);
            }
        }
    }
}

// Over gentle ground a cone reaches only the tiles near its source, and each
// process is given only the sources that reach its tile: a source left out
// that should reach a cell, or one lowered to the wrong tile's ground, shows
// in the bytes.
TEST_F(mpi_run, each_tile_from_only_the_sources_that_reach_it_gives_the_bytes_of_one_process) {
    // Rising 2 m a row with a 25 m step every 15 rows; a pit in row 4 lowers
    // the ground of the first tile below every other's.
    std::string text = "ncols " + std::to_string(cols) + "\nnrows " + std::to_string(rows) +
                       "\nxllcorner 2600000\nyllcorner 1200000\ncellsize 5\nNODATA_value -9999\n";
    char cell[32];
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            double z = 1000.0 + 2.0 * r + 25.0 * (r / 15) + 3.0 * std::sin(c / 4.0);
            if (r == 4 && c == 30) z -= 60.0;
            std::snprintf(cell, sizeof cell, "%.1f ", z);
            text += cell;
        }
        text += "\n";
    }
    dir_.write("gentle.asc", text);
    struct reach_case {
        int method, value_method, angle_option;
        std::vector<std::string> tiles;
    };
    const reach_case cases[] = {
        {3, 0, 0, {"--tile-rows", "7"}},
        {0, 0, 0, {"--tile-rows", "10"}},
        {2, 1, 2, {"--tile-rows", "4"}},
        {1, 0, 0, {"--tile-rows", "13", "--threads", "2"}},
    };
    for (const reach_case& c : cases) {
        project_choice p;
        p.method = c.method;
        p.value_method = c.value_method;
        p.angle_option = c.angle_option;
        p.dem = "gentle.asc";
        const std::string expected = one_process(p);
        for (const int processes : {1, 3}) {
            const std::string what =
                "method " + std::to_string(c.method) + " on " + std::to_string(processes);
            expect_bytes(processes, p, c.tiles, expected, what);
        }
    }
}

// The result records how it was made as one process records it: the same
// command, parameters and inputs' checksums; only the time it was made differs.
TEST_F(mpi_run, the_result_records_what_one_process_records) {
    for (const char* output : {"out.asc", "out.tif"}) {
        project_choice p;
        p.method = 3;
        p.output = output;
        const auto records_of = [&] {
            velmora::grid_metadata records;
            std::string error;
            EXPECT_TRUE(velmora::read_grid_metadata(dir_.file(output), records, error)) << error;
            std::erase_if(records,
                          [](const velmora::metadata_item& r) { return r.key == "MADE_UTC"; });
            return records;
        };
        const cli_result one = run_cli({"run", project(p), "--quiet"});
        ASSERT_EQ(one.code, 0) << one.err;
        const velmora::grid_metadata expected = records_of();
        ASSERT_FALSE(expected.empty());
        std::filesystem::remove(dir_.file(output));
        const mpi_result r = run_mpi(2, project(p), {"--tile-rows", "7"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(records_of(), expected) << output;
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

        // The tiles go out in the order of their rows: 1 is recorded before 5 fails.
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

namespace fs = std::filesystem;

// Offsets in a tile's file: the magic, the key, the rows, the columns, the
// kind of cells, the summary, the checksum, then the cells.
constexpr std::size_t in_codes_at = 8 + 32 + 12;
constexpr std::size_t largest_at = in_codes_at + 4;
constexpr std::size_t cells_at = 64 + 32;

void patch(const std::string& path, std::size_t at, const void* bytes, std::size_t size) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void flip_bit(const std::string& path, std::size_t at, unsigned char bit) {
    std::string bytes = read_bytes(path);
    bytes[at] = static_cast<char>(bytes[at] ^ bit);
    patch(path, at, &bytes[at], 1);
}

// A resumed run takes up only the tiles it can trust: each way of spoiling
// tile 2 gets a line naming its file, the tile is computed again and the
// output is the one of one process. Tile 3 is taken up as it was (its
// computation would fail on purpose).
TEST_F(mpi_run, resume_computes_again_each_tile_that_is_not_sound) {
    project_choice p;
    p.method = 3;
    const std::string expected = one_process(p);
    const std::string tiles = dir_.file("out.asc.tiles");
    const std::string tile = tiles + "/tile-2.bin";
    const std::string kept = dir_.file("kept.tiles");
    // One process records tiles 0 to 7 of 9, then fails on tile 8.
    const mpi_result first =
        run_mpi(1, project(p), {"--tile-rows", "10"}, "VELMORA_MPI_FAIL_TILE=8");
    ASSERT_NE(first.code, 0);
    ASSERT_TRUE(fs::is_regular_file(tile)) << first.err;
    EXPECT_EQ(fs::status(tiles).permissions(), fs::perms::owner_all);
    const std::uintmax_t size = fs::file_size(tile);
    fs::copy(tiles, kept, fs::copy_options::recursive);

    const float huge = 1e6f, nodata = -9999.0f, larger = 1e9f;
    struct spoiling {
        const char* what;
        std::function<void()> spoil;
        std::string problem;
    };
    const spoiling cases[] = {
        {"a bit of a cell flipped", [&] { flip_bit(tile, cells_at + 4 * 150 + 1, 0x10); },
         "fails its checksum"},
        {"a cell set to 1e6", [&] { patch(tile, cells_at + 4 * 333, &huge, 4); },
         "fails its checksum"},
        {"a cell set to -9999", [&] { patch(tile, cells_at + 4 * 40, &nodata, 4); },
         "fails its checksum"},
        {"the tail zeroed",
         [&] {
             const std::string zeros(1000, '\0');
             patch(tile, size - zeros.size(), zeros.data(), zeros.size());
         },
         "fails its checksum"},
        {"the kind of cells flipped", [&] { flip_bit(tile, in_codes_at, 1); },
         "fails its checksum"},
        {"a larger summary", [&] { patch(tile, largest_at, &larger, 4); }, "fails its checksum"},
        {"a bit of the key flipped", [&] { flip_bit(tile, 8 + 5, 0x04); },
         "was recorded from other inputs"},
        {"cut short", [&] { fs::resize_file(tile, size - 4); }, "is cut short"},
        {"grown", [&] { fs::resize_file(tile, size + 4); }, "is longer than its cells"},
        {"a link to /dev/zero",
         [&] {
             fs::remove(tile);
             fs::create_symlink("/dev/zero", tile);
         },
         "is a link, not a tile"},
        {"a pipe",
         [&] {
             fs::remove(tile);
             ASSERT_EQ(mkfifo(tile.c_str(), 0600), 0);
         },
         "is not a regular file"},
        {"a tile of the former layout", [&] { patch(tile, 7, "1", 1); },
         "is not a tile this program recorded"},
    };
    for (const spoiling& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tiles);
        fs::copy(kept, tiles, fs::copy_options::recursive);
        fs::permissions(tiles, fs::perms::owner_all);
        c.spoil();
        const mpi_result r =
            run_mpi(2, project(p), {"--tile-rows", "10", "--resume"}, "VELMORA_MPI_FAIL_TILE=3");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("velmora-mpi: tile 2 of 9 (rows 20 to 29): " + tile + " " + c.problem +
                             "; it is computed again\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("tile 3 of 9"), std::string::npos) << r.err;
        EXPECT_EQ(read_bytes(dir_.file(p.output)), expected);
        EXPECT_FALSE(fs::exists(tiles));
        EXPECT_TRUE(fs::exists("/dev/zero"));
        fs::remove(dir_.file(p.output));
    }
}

// The tiles follow the content of the inputs, not their size and time of
// change: a DEM edited in place with its time put back (as cp -p does) is
// another run, every tile of which is computed again.
TEST_F(mpi_run, resume_after_the_dem_was_edited_in_place_computes_every_tile) {
    project_choice p;
    p.method = 3;
    const std::string original = one_process(p);
    const std::string dem = dir_.file("dem.asc");
    const mpi_result first =
        run_mpi(1, project(p), {"--tile-rows", "10"}, "VELMORA_MPI_FAIL_TILE=8");
    ASSERT_NE(first.code, 0);
    ASSERT_TRUE(fs::exists(dir_.file("out.asc.tiles/tile-2.bin"))) << first.err;

    // A ridge across row 25, the same number of characters in every cell.
    std::string text = read_bytes(dem);
    std::size_t line = 0;
    for (int skip = 0; skip < 6 + (rows - 1 - 25); ++skip) line = text.find('\n', line) + 1;
    const std::size_t end = text.find('\n', line);
    for (std::size_t i = line; i < end; ++i)
        if (text[i] != ' ' && text[i] != '.' && (i == line || text[i - 1] == ' ')) text[i] = '9';
    const auto changed = fs::last_write_time(dem);
    const std::uintmax_t size = fs::file_size(dem);
    {
        std::fstream f(dem, std::ios::in | std::ios::out | std::ios::binary);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    fs::last_write_time(dem, changed);
    ASSERT_EQ(fs::file_size(dem), size);
    const std::string edited = one_process(p);
    ASSERT_NE(edited, original);
    fs::last_write_time(dem, changed);

    const mpi_result r = run_mpi(2, project(p), {"--tile-rows", "10", "--resume"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("tile 0 of 9 (rows 0 to 9): " + dir_.file("out.asc.tiles/tile-0.bin") +
                         " was recorded from other inputs; it is computed again"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read_bytes(dir_.file(p.output)), edited);
}

// The tiles are kept only in a folder the program made itself: a link (to
// a folder holding a tile-0.bin of someone else's), a folder made by hand,
// another user's folder and a file are refused, with or without --resume,
// and left as they were with the output.
TEST_F(mpi_run, a_tiles_folder_the_program_did_not_make_is_refused) {
    project_choice p;
    const std::string tiles = dir_.file("out.asc.tiles");
    const std::string elsewhere = dir_.file("elsewhere");
    struct planted {
        const char* what;
        std::function<void()> plant;
        std::string problem;
    };
    std::vector<planted> cases = {
        {"a link to a folder",
         [&] {
             fs::create_directory(elsewhere);
             dir_.write("elsewhere/tile-0.bin", "not a tile of this run");
             fs::permissions(elsewhere, fs::perms::owner_all);
             fs::create_directory_symlink(elsewhere, tiles);
         },
         "is a link"},
        {"a dangling link", [&] { fs::create_directory_symlink(dir_.file("nowhere"), tiles); },
         "is a link"},
        {"a folder made by hand",
         [&] {
             fs::create_directory(tiles);
             fs::permissions(tiles, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
         },
         "has mode 0755, not 0700"},
        {"a file", [&] { dir_.write("out.asc.tiles", "a file"); }, "is not a folder"},
    };
    if (geteuid() == 0)
        cases.push_back({"another user's folder",
                         [&] {
                             fs::create_directory(tiles);
                             fs::permissions(tiles, fs::perms::owner_all);
                             ASSERT_EQ(chown(tiles.c_str(), 65534, 65534), 0);
                         },
                         "belongs to another user"});
    for (const planted& c : cases) {
        for (const bool resume : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (resume ? " with --resume" : ""));
            fs::remove_all(elsewhere);
            fs::remove_all(tiles);
            c.plant();
            dir_.write(p.output, "previous");
            std::vector<std::string> extra = {"--tile-rows", "10"};
            if (resume) extra.push_back("--resume");
            const mpi_result r = run_mpi(2, project(p), extra);
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("velmora-mpi: " + tiles + ": " + c.problem +
                                 "; velmora-mpi keeps its tiles only in a folder it made itself"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(read_bytes(dir_.file(p.output)), "previous");
            EXPECT_TRUE(fs::exists(fs::symlink_status(tiles)));
            if (fs::exists(elsewhere)) {
                EXPECT_EQ(read_bytes(elsewhere + "/tile-0.bin"), "not a tile of this run");
                std::vector<std::string> names;
                for (const auto& entry : fs::directory_iterator(elsewhere))
                    names.push_back(entry.path().filename().string());
                EXPECT_EQ(names, std::vector<std::string>{"tile-0.bin"});
            }
        }
    }
    fs::remove_all(tiles);
}

// Only the run's own tiles are removed once the output is written: a
// folder the program made keeps what else was put in it, and stays.
TEST_F(mpi_run, only_the_runs_own_tiles_are_removed) {
    project_choice p;
    const std::string expected = one_process(p);
    const std::string tiles = dir_.file("out.asc.tiles");
    const mpi_result first =
        run_mpi(1, project(p), {"--tile-rows", "10"}, "VELMORA_MPI_FAIL_TILE=8");
    ASSERT_NE(first.code, 0);
    dir_.write("out.asc.tiles/notes.txt", "mine");
    dir_.write("out.asc.tiles/tile-9.bin", "mine too");
    const mpi_result r = run_mpi(2, project(p), {"--tile-rows", "10", "--resume"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_bytes(dir_.file(p.output)), expected);
    EXPECT_EQ(read_bytes(tiles + "/notes.txt"), "mine");
    EXPECT_EQ(read_bytes(tiles + "/tile-9.bin"), "mine too");
    EXPECT_FALSE(fs::exists(tiles + "/tile-0.bin"));
    EXPECT_FALSE(fs::exists(tiles + "/tile-8.bin"));
}

// A DEM marking its holes with its own NODATA: every process takes them as
// the source grid's NODATA, as the run does.
TEST_F(mpi_run, the_dems_own_nodata_is_empty_in_every_tile) {
    std::string holes = esri_grid(false);
    const std::string shared = holes;
    // A NODATA no float holds: the holes are no ground all the same.
    holes.replace(holes.find("NODATA_value -9999"), 18, "NODATA_value -9999.123");
    std::string marked = shared;
    // Holes on rows of several tiles, one under the cliff band's sources.
    for (const int line : {8, 20, 45, 79}) {
        std::size_t at = 0;
        for (int i = 0; i < 6 + line; ++i) at = holes.find('\n', at) + 1;
        for (int c = 0; c < 9; ++c) at = holes.find(' ', at) + 1;
        const std::size_t end = holes.find(' ', at);
        holes.replace(at, end - at, "-9999.123");
        std::size_t same = 0;
        for (int i = 0; i < 6 + line; ++i) same = marked.find('\n', same) + 1;
        for (int c = 0; c < 9; ++c) same = marked.find(' ', same) + 1;
        marked.replace(same, marked.find(' ', same) - same, "-9999");
    }
    dir_.write("holes.asc", holes);
    dir_.write("marked.asc", marked);
    project_choice p;
    p.method = 3;
    p.use_all_values = 1;
    p.dem = "marked.asc";
    const std::string expected = one_process(p);
    p.dem = "holes.asc";
    EXPECT_EQ(one_process(p), expected);
    for (const int processes : {1, 3}) {
        const mpi_result r = run_mpi(processes, project(p), {"--tile-rows", "10"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(read_bytes(dir_.file(p.output)), expected) << processes;
        std::filesystem::remove(dir_.file(p.output));
    }
}

// A DEM in degrees is refused before any tile, as the run refuses it.
TEST_F(mpi_run, a_dem_in_degrees_is_refused) {
    dir_.write("geo.asc",
               "ncols 2\nnrows 2\nxllcorner 8\nyllcorner 46\ncellsize 0.001\n"
               "NODATA_value -9999\n10 11\n12 13\n");
    dir_.write("geo.prj",
               "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\","
               "6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\","
               "0.0174532925199433]]");
    project_choice p;
    p.dem = "geo.asc";
    const mpi_result r = run_mpi(2, project(p));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("geo.asc: the DEM's coordinate system WGS 84 (EPSG:4326) is geographic"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file(p.output)));
}

}  // namespace

// A text grid cut short is known once its rows are indexed: refused naming
// the file before any tile is computed, whichever grid it is, the previous
// output left as it was.
TEST_F(mpi_run, a_text_grid_cut_short_is_refused_naming_the_file) {
    for (const char* cut : {"dem.asc", "sources.asc", "dem.grd"}) {
        SCOPED_TRACE(cut);
        project_choice p;
        if (std::string(cut) == "dem.grd") p.dem = "dem.grd";
        const std::string whole = read_bytes(dir_.file(cut));
        // The last row's values but its last few.
        dir_.write(cut, whole.substr(0, whole.size() - 20) + "\n");
        dir_.write(p.output, "previous");
        for (const int processes : {1, 3}) {
            const mpi_result r = run_mpi(processes, project(p));
            EXPECT_EQ(r.code, 1) << r.err;
            EXPECT_NE(
                r.err.find("velmora-mpi: " + dir_.file(cut) + ": Incorrect number of points!"),
                std::string::npos)
                << r.err;
            EXPECT_EQ(r.err.find("tile "), std::string::npos) << r.err;
            EXPECT_EQ(read_bytes(dir_.file(p.output)), "previous");
            EXPECT_FALSE(std::filesystem::exists(dir_.file(p.output + ".tiles/tile-0.bin")));
        }
        dir_.write(cut, whole);
    }
}

// An output written in place (a pipe, which has no temporary for the
// processes to write into) is written by the first process from the tiles,
// the others told they have no share: the bytes of one process.
TEST_F(mpi_run, an_output_written_in_place_gets_the_bytes_of_one_process) {
    project_choice p;
    const std::string expected = one_process(p);
    const std::string pipe = dir_.file(p.output);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = read_bytes(pipe); });
    const mpi_result r = run_mpi(3, project(p), {"--tile-rows", "20"});
    // A run that never opened the pipe leaves the reader waiting for a writer.
    const int release = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    reader.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(piped, expected);
}
