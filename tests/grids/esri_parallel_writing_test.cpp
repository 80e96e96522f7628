// ESRI rows formatted on several threads must give the very bytes, progress
// and refusals of the one-thread writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"
#include "grids/grid_write_options.h"

namespace velmora {
namespace {

using testing::progress_of;
using testing::progress_step;

// The flag codes picks which of the two stores random_grid fills, and nodata is a double so that a
// case can name a value no float holds, as the 1e40 one does.
struct grid_case {
    const char* name;
    int nrows;
    int ncols;
    bool codes;
    double nodata;
    int decimals;
};

// Limits are those of cell centres, so they span one step less than the number of cells: 300
// columns give xmax = 1000.25 + 2.5 * 299 = 1747.75, and a single column gives xmax equal to xmin.
// zmin and zmax are fixed and not taken from the grid, so random values may lie outside them.
grid_header header_of(const grid_case& c) {
    grid_header h;
    h.ncols = c.ncols;
    h.nrows = c.nrows;
    h.dx = h.dy = 2.5;
    h.xmin = 1000.25;
    h.xmax = h.xmin + h.dx * (c.ncols - 1);
    h.ymin = -300.75;
    h.ymax = h.ymin + h.dy * (c.nrows - 1);
    h.zmin = -5;
    h.zmax = 31000;
    h.nodata = c.nodata;
    return h;
}

// Values of every sort the writer tells apart: empty cells (and values that
// round to them), whole and fractional numbers of every size, halves that
// round, and values that are not finite.
float random_value(std::mt19937& rng) {
    // Kinds 7, 8 and 9 have no case of their own and reach the default, so about three cells in
    // ten are plain fractional numbers.
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    switch (kind(rng)) {
        case 0:
            return -1.0f;
        case 1:
            // The nearest float above -1 differs from the empty mark when compared but prints like
            // it at the few decimals used here.
            return std::nextafter(-1.0f, 0.0f);
        case 2:
            // The factor reaches at most 2^120, below the float limit of about 2^128, so this kind
            // stays finite; infinity has its own case.
            return std::ldexp(unit(rng), std::uniform_int_distribution<int>(-30, 120)(rng));
        case 3:
            // Eighths are exact in binary, so the ties are real ones: 1001 / 8 = 125.125 lies
            // halfway at two decimals, and 2 / 8 = 0.25 at one.
            return std::round(unit(rng) * 2000.0f) / 8.0f;  // halves and quarters
        case 4:
            return std::numeric_limits<float>::infinity();
        case 5:
            return std::numeric_limits<float>::quiet_NaN();
        case 6:
            return std::round(unit(rng) * 30000.0f);
        default:
            return unit(rng) * 4000.0f;
    }
}

coded_grid random_grid(const grid_case& c, unsigned seed) {
    std::mt19937 rng(seed);
    coded_grid g;
    g.ready = c.codes;
    if (c.codes) {
        g.codes.resize(c.nrows, c.ncols);
        std::uniform_int_distribution<std::int32_t> code(-3, 31000);
        // One draw decides whether the cell is empty, about one in seven, and a second gives the
        // code otherwise. That second draw starts at -3, so it can also give negative codes.
        for (std::size_t i = 0; i < g.codes.size(); ++i)
            g.codes.data()[i] = code(rng) % 7 == 0 ? -1 : code(rng);
    } else {
        g.values.resize(c.nrows, c.ncols);
        for (std::size_t i = 0; i < g.values.size(); ++i) g.values.data()[i] = random_value(rng);
    }
    return g;
}

struct written {
    int status = 0;
    std::string bytes;
    bool target_exists = false;
    std::vector<progress_step> progress;
    std::vector<std::string> messages;
};

// A fresh directory, platform and output for each call mean that two runs share nothing but the
// grid, so a difference between them comes from the thread count or the write limit. The default
// limit is too large to be reached.
written write_with(const grid_case& c, const coded_grid& g, int threads,
                   std::uintmax_t fail_after = UINTMAX_MAX) {
    temp_dir dir;
    const std::string path = dir.file("out.asc");
    scripted_platform ui;
    grid_output out;
    std::string error;
    EXPECT_TRUE(out.open(path, error)) << error;
    out.fail_writes_after(fail_after);
    grid_write_options options;
    options.value_decimals = c.decimals;
    options.threads = threads;
    written w;
    // The output is moved into write_grid and must not be used afterwards; the target is looked
    // for only once that call has ended.
    w.status = show_outcome(
                   ui, write_grid(ui, header_of(c), std::move(out), g, "out", esri_format, options))
                   ? 0
                   : 1;
    w.target_exists = std::filesystem::exists(path);
    if (w.target_exists) w.bytes = read_bytes(path);
    w.progress = progress_of(ui);
    w.messages = ui.message_texts();
    return w;
}

// The full-disk test picks entries 5, 6 and 2 by position, so insert or reorder with care.
const grid_case cases[] = {
    {"one cell of values", 1, 1, false, -9999, 1},
    {"values, one row per block", 20, 33000, false, -9999, 1},
    {"values, last block short, own nodata", 513, 300, false, -3.25, 2},
    {"values, no decimals", 37, 4000, false, -9999, 0},
    {"values, four decimals, nodata beyond float", 41, 2100, false, 1e40, 4},
    {"codes, one row per block", 23, 33000, true, -9999, 1},
    {"codes, last block short", 700, 250, true, -9999, 1},
    {"codes, one column", 3000, 1, true, 7.5, 1},
    {"codes, one row", 1, 70000, true, -9999, 1},
};

TEST(esri_parallel_writing, bytes_and_progress_are_those_of_one_thread) {
    unsigned seed = 1;
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.name);
        const coded_grid g = random_grid(c, seed++);
        const written one = write_with(c, g, 1);
        ASSERT_EQ(one.status, 0);
        ASSERT_FALSE(one.bytes.empty());
        // 64 threads outnumber the rows of several cases, down to a single row, and a count of 0
        // must give the same result too.
        for (int threads : {0, 2, 3, 8, 64}) {
            SCOPED_TRACE(threads);
            const written many = write_with(c, g, threads);
            EXPECT_EQ(many.status, 0);
            // Compared as a plain truth value, since EXPECT_EQ would print both strings on failure
            // and some run past a megabyte.
            EXPECT_TRUE(many.bytes == one.bytes);
            EXPECT_EQ(many.progress, one.progress);
            EXPECT_EQ(many.messages, one.messages);
        }
    }
}

// A disk that fills part way: the same rows reported, the same message, the
// previous target untouched (none here).
TEST(esri_parallel_writing, a_full_disk_stops_at_the_row_one_thread_stops_at) {
    for (const grid_case& c : {cases[5], cases[6], cases[2]}) {
        SCOPED_TRACE(c.name);
        const coded_grid g = random_grid(c, 99);
        const std::uintmax_t full_size = write_with(c, g, 1).bytes.size();
        // The limits stop the write near its start, part way through, and one byte short of the
        // full size, where only the very end fails.
        for (std::uintmax_t limit : {std::uintmax_t{10}, full_size / 3, full_size - 1}) {
            const written one = write_with(c, g, 1, limit);
            ASSERT_NE(one.status, 0);
            EXPECT_FALSE(one.target_exists);
            for (int threads : {2, 5}) {
                const written many = write_with(c, g, threads, limit);
                EXPECT_EQ(many.status, one.status);
                EXPECT_FALSE(many.target_exists);
                EXPECT_EQ(many.progress, one.progress);
                EXPECT_EQ(many.messages, one.messages);
            }
        }
    }
}

// Codes outside the range an ESRI grid holds are refused before any row.
TEST(esri_parallel_writing, codes_out_of_range_are_refused_alike) {
    grid_case c{"codes", 600, 600, true, -9999, 1};
    const coded_grid g = random_grid(c, 5);
    auto refused = [&](int threads) {
        grid_header h = header_of(c);
        // The codes drawn stay at or below 31000, so it is this header limit, not a cell, that
        // makes the grid refused.
        h.zmax = 40000;
        temp_dir dir;
        scripted_platform ui;
        grid_output out;
        std::string error;
        EXPECT_TRUE(out.open(dir.file("out.asc"), error));
        grid_write_options options;
        options.threads = threads;
        EXPECT_FALSE(
            show_outcome(ui, write_grid(ui, h, std::move(out), g, "out", esri_format, options)));
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.asc")));
        return std::make_pair(progress_of(ui), ui.message_texts());
    };
    EXPECT_EQ(refused(4), refused(1));
}

}  // namespace
}  // namespace velmora
