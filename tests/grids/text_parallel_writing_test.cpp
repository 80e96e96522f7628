// ESRI and Surfer rows formatted on several threads, in blocks of any size,
// must give the very bytes, progress and refusals of the one-thread writer.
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
#include "grids/grid_layouts.h"
#include "grids/grid_write_options.h"
#include "grids/markers.h"

namespace velmora {
namespace {

using testing::progress_of;
using testing::progress_step;

// The table below fills this by position, so the order of the fields matters: the two flags stand
// side by side and would swap without a compile error. surfer_blanks has no effect on ESRI cases.
struct text_case {
    const char* name;
    int format;
    int nrows;
    int ncols;
    bool codes;
    bool surfer_blanks;
    double nodata;
    int decimals;
};

// Limits are cell centres: 13 columns give xmax = 1000.25 + 2.5 * 12 = 1030.25, and one column
// gives xmax equal to xmin. The z limits -250 and 31000 enclose the codes random_code can draw
// apart from nothing else, so keep the two in step; the refusal test at the end depends on
// changing zmin alone.
grid_header header_of(const text_case& c) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = c.ncols;
    h.nrows = c.nrows;
    h.dx = h.dy = 2.5;
    h.xmin = 1000.25;
    h.xmax = h.xmin + h.dx * (c.ncols - 1);
    h.ymin = -300.75;
    h.ymax = h.ymin + h.dy * (c.nrows - 1);
    h.zmin = -250;
    h.zmax = 31000;
    h.nodata = c.nodata;
    return h;
}

// Values of every sort the writers tell apart: empty cells (and values beside
// them), Surfer's own blank, whole and fractional numbers of every size,
// halves that round, many digits, values that are not finite.
float random_value(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Eleven equally likely draws; 8, 9 and 10 fall to the default, so about three cells in eleven
    // are ordinary numbers.
    switch (std::uniform_int_distribution<int>(0, 10)(rng)) {
        case 0:
            return empty_marker;
        case 1:
            // The neighbouring float towards zero, which a comparison with any tolerance would
            // mistake for an empty cell.
            return std::nextafter(empty_marker, 0.0f);
        case 2:
            return std::ldexp(unit(rng), std::uniform_int_distribution<int>(-30, 120)(rng));
        case 3:
            // Multiples of 0.125 are exact in binary, so values such as 0.25 at one decimal or
            // 0.125 at two are true ties, and a difference in rounding would show.
            return std::round(unit(rng) * 2000.0f) / 8.0f;
        case 4:
            return std::numeric_limits<float>::infinity();
        case 5:
            return std::numeric_limits<float>::quiet_NaN();
        case 6:
            return surfer_blank;
        case 7:
            // The longest number a float can give: 39 digits before the point when written in
            // full, a test of the room kept for a cell's text.
            return -std::numeric_limits<float>::max();
        default:
            return unit(rng) * 4000.0f;
    }
}

// Codes: empty cells, negative codes that are not empty, and up to five digits.
std::int32_t random_code(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0:
            return static_cast<std::int32_t>(empty_marker);
        case 1:
            // The range stops at -2 because -1 is the empty marker.
            return std::uniform_int_distribution<std::int32_t>(-250, -2)(rng);
        default:
            return std::uniform_int_distribution<std::int32_t>(0, 31000)(rng);
    }
}

// The same seed gives the same grid within one build. Other standard libraries may draw other
// values, which does no harm, since outputs are compared only with outputs made from the same
// grid. Only the grid that ready selects is filled.
coded_grid random_grid(const text_case& c, unsigned seed) {
    std::mt19937 rng(seed);
    coded_grid g;
    g.ready = c.codes;
    if (c.codes) {
        g.codes.resize(c.nrows, c.ncols);
        for (std::size_t i = 0; i < g.codes.size(); ++i) g.codes.data()[i] = random_code(rng);
    } else {
        g.values.resize(c.nrows, c.ncols);
        for (std::size_t i = 0; i < g.values.size(); ++i) g.values.data()[i] = random_value(rng);
    }
    return g;
}

// All that a run leaves to compare. bytes stays empty when no target file exists.
struct written {
    bool complete = false;
    std::string bytes;
    std::vector<progress_step> progress;
    std::vector<std::string> messages;
};

// Calls the layout writers directly rather than through write_grid, because only here can the
// block size be set: threads holds the thread count and the number of cells in a block.
written write_layout_with(const text_case& c, const coded_grid& g, text_row_threads threads) {
    temp_dir dir;
    const std::string path = dir.file("out");
    scripted_platform ui;
    grid_output out;
    std::string error;
    // ASSERT_TRUE cannot stand here, since it returns without a value and this function returns
    // one.
    EXPECT_TRUE(out.open(path, error)) << error;
    whole_grid_rows rows(g);
    const grid_header h = header_of(c);
    written w;
    w.complete =
        show_outcome(ui, c.format == esri_format
                             ? write_esri_layout(ui, h, out, rows, "status", c.decimals, threads)
                             : write_surfer_layout(ui, h, out, rows, "status", c.decimals,
                                                   c.surfer_blanks, threads));
    // The output must be finished before its bytes are read, or text still held back would be
    // missing.
    EXPECT_TRUE(out.finish()) << out.error_text();
    w.bytes = read_bytes(path);
    w.progress = progress_of(ui);
    w.messages = ui.message_texts();
    return w;
}

constexpr int surfer = surfer_format;
constexpr int esri = esri_format;

// The shapes aim at block edges: with 64-row blocks, 257 rows leave one row for the last block,
// while 64 rows fill one block exactly. Single rows and single columns cover the narrowest grids.
// The nodata of 1e40 has no finite float, and 7.5 is no whole number although its grid holds
// codes.
const text_case cases[] = {
    {"surfer, one cell of values", surfer, 1, 1, false, false, -9999, 1},
    {"surfer, one cell, blank", surfer, 1, 1, false, true, -9999, 1},
    {"surfer, values, blanks", surfer, 7, 13, false, true, -9999, 1},
    {"surfer, values, four decimals", surfer, 301, 17, false, false, -9999, 4},
    {"surfer, one row, no decimals, blanks", surfer, 1, 1001, false, true, -9999, 0},
    {"surfer, one column, two decimals", surfer, 1001, 1, false, false, -9999, 2},
    {"surfer, one code", surfer, 1, 1, true, false, -9999, 1},
    {"surfer, codes, one column", surfer, 3, 1, true, true, -9999, 1},
    {"surfer, codes, one row", surfer, 1, 5, true, false, -9999, 1},
    {"surfer, codes, blanks", surfer, 257, 31, true, true, -9999, 1},
    {"surfer, codes", surfer, 64, 129, true, false, -9999, 1},
    {"esri, one cell of values", esri, 1, 1, false, false, -9999, 1},
    {"esri, values, own nodata", esri, 5, 3, false, false, -3.25, 2},
    {"esri, values, nodata beyond float", esri, 99, 41, false, false, 1e40, 3},
    {"esri, codes, own nodata", esri, 129, 7, true, false, 7.5, 1},
    {"esri, codes, one row", esri, 1, 400, true, false, -9999, 1},
};

TEST(text_parallel_writing, every_block_size_and_thread_count_gives_the_one_thread_bytes) {
    unsigned seed = 1;
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes the next seed, so a case inserted in the table changes the grids of
        // those after it.
        const coded_grid g = random_grid(c, seed++);
        // The reference: one thread and blocks of 65536 cells, more than the largest grid here (64
        // x 129 = 8256), so nothing is split. The checks that follow keep two equal failures from
        // passing as agreement.
        const written one = write_layout_with(c, g, {1, 1 << 16});
        ASSERT_TRUE(one.complete);
        ASSERT_FALSE(one.bytes.empty());
        for (int threads : {2, 3, 8}) {
            for (int block_rows : {1, 2, 3, 5, 64}) {
                SCOPED_TRACE(::testing::Message()
                             << threads << " threads, " << block_rows << " rows");
                const written many = write_layout_with(c, g, {threads, block_rows * c.ncols});
                EXPECT_TRUE(many.complete);
                // Compared as a bool so that a failure does not print two whole files.
                EXPECT_TRUE(many.bytes == one.bytes);
                EXPECT_EQ(many.progress, one.progress);
                EXPECT_EQ(many.messages, one.messages);
            }
        }
    }
}

// Blanks or not, values or codes: only the empty cells' text differs.
TEST(text_parallel_writing, surfer_blanks_change_only_the_empty_cells) {
    const text_case values{"values", surfer, 2, 3, false, false, -9999, 1};
    coded_grid g;
    g.values.resize(2, 3);
    const float cells[] = {-1.0f, 2.25f, -1.0f, 7.0f, -1.0f, -0.5f};
    std::copy(std::begin(cells), std::end(cells), g.values.data());
    text_case blanks = values;
    blanks.surfer_blanks = true;
    for (int threads : {1, 4}) {
        // 2.25 becomes 2.3, so a tie rounds away from zero and not to the even digit. Each row
        // keeps a tab after its last value, before the CR LF.
        const std::string rows_plain = "-1.0\t2.3\t-1.0\t\r\n7.0\t-1.0\t-0.5\t\r\n";
        const std::string rows_blank =
            "1.70141E+38\t2.3\t1.70141E+38\t\r\n7.0\t1.70141E+38\t-0.5\t\r\n";
        // Three cells a block is one row a block, so with four threads the two rows are formatted
        // separately.
        const std::string plain = write_layout_with(values, g, {threads, 3}).bytes;
        const std::string blank = write_layout_with(blanks, g, {threads, 3}).bytes;
        EXPECT_EQ(plain.substr(plain.size() - rows_plain.size()), rows_plain);
        EXPECT_EQ(blank.substr(blank.size() - rows_blank.size()), rows_blank);
    }
}

// Runs the whole write_grid path with the Surfer format, whatever c.format says. fail_after limits
// the bytes the output accepts; UINTMAX_MAX lets everything through.
written write_grid_with(const text_case& c, const coded_grid& g, int threads,
                        std::uintmax_t fail_after) {
    temp_dir dir;
    const std::string path = dir.file("out.grd");
    scripted_platform ui;
    grid_output out;
    std::string error;
    EXPECT_TRUE(out.open(path, error)) << error;
    out.fail_writes_after(fail_after);
    grid_write_options options;
    options.value_decimals = c.decimals;
    options.surfer_blanks = c.surfer_blanks;
    options.threads = threads;
    written w;
    w.complete = show_outcome(
        ui, write_grid(ui, header_of(c), std::move(out), g, "out", surfer_format, options));
    // write_grid has taken over the output, and a failed write leaves no target, so the file is
    // read only if it is there.
    if (std::filesystem::exists(path)) w.bytes = read_bytes(path);
    w.progress = progress_of(ui);
    w.messages = ui.message_texts();
    return w;
}

// A disk that fills part way: the same rows reported, the same message, no
// target left behind.
TEST(text_parallel_writing, a_full_disk_stops_the_surfer_writer_where_one_thread_stops) {
    for (const text_case& c : {text_case{"codes", surfer, 700, 250, true, true, -9999, 1},
                               text_case{"values", surfer, 513, 300, false, false, -9999, 2}}) {
        SCOPED_TRACE(c.name);
        const coded_grid g = random_grid(c, 99);
        const std::uintmax_t full_size = write_grid_with(c, g, 1, UINTMAX_MAX).bytes.size();
        // The limits stop the write inside the header, among the rows, and one byte short of the
        // end.
        for (std::uintmax_t limit : {std::uintmax_t{10}, full_size / 3, full_size - 1}) {
            const written one = write_grid_with(c, g, 1, limit);
            ASSERT_FALSE(one.complete);
            EXPECT_TRUE(one.bytes.empty());
            for (int threads : {2, 5}) {
                const written many = write_grid_with(c, g, threads, limit);
                EXPECT_FALSE(many.complete);
                EXPECT_TRUE(many.bytes.empty());
                // Rows formatted ahead by other threads must not count as progress once the write
                // has failed.
                EXPECT_EQ(many.progress, one.progress);
                EXPECT_EQ(many.messages, one.messages);
            }
        }
    }
}

// Codes outside the range a Surfer grid holds are refused before any row.
TEST(text_parallel_writing, surfer_codes_out_of_range_are_refused_alike) {
    text_case c{"codes", surfer, 600, 600, true, false, -9999, 1};
    const coded_grid g = random_grid(c, 5);
    // Each call has its own folder and ui, so the two runs share only the grid.
    auto refused = [&](int threads) {
        grid_header h = header_of(c);
        // random_code draws nothing below -250, so it is this header limit, not a cell, that
        // brings the refusal.
        h.zmin = -32700;
        temp_dir dir;
        scripted_platform ui;
        grid_output out;
        std::string error;
        EXPECT_TRUE(out.open(dir.file("out.grd"), error));
        grid_write_options options;
        options.threads = threads;
        EXPECT_FALSE(
            show_outcome(ui, write_grid(ui, h, std::move(out), g, "out", surfer_format, options)));
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.grd")));
        return std::make_pair(progress_of(ui), ui.message_texts());
    };
    EXPECT_EQ(refused(4), refused(1));
}

}  // namespace
}  // namespace velmora
