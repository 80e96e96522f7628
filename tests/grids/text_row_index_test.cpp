// A text grid's row index against a pass from the file's start: every
// window read through the index holds the values and meets the refusals of
// the window read by scanning, whatever the lines (CR LF, lone CR, blanks at
// the ends, rows broken across lines or sharing one, empty lines), however
// the bytes are cut into blocks and shares and on any number of threads.
#include "grids/text_row_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_file_fixture.h"
#include "grids/grid_messages.h"
#include "grids/grid_window_reading.h"

namespace velmora::testing {
namespace {

const std::string esri_head =
    "ncols 3\r\nnrows 4\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n";
const std::string surfer_head = "DSAA\r\n3 4\r\n0 20\r\n0 30\r\n0 32\r\n";
// Heads ended by a lone LF: the data part's first byte is a value's.
const std::string esri_lf_head =
    "ncols 3\nnrows 4\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
const std::string surfer_lf_head = "DSAA\n3 4\n0 20\n0 30\n0 32\n";

struct layout_case {
    const char* what;
    const char* name;
    std::string text;
};

// The same 3 x 4 values (10 * row + column, row 0 the southern row) in every
// way of laying them out that the readers take.
const layout_case layouts[] = {
    {"esri, a row a line, CR LF", "g.asc",
     esri_head + "30 31 32\r\n20 21 22\r\n10 11 12\r\n0 1 2\r\n"},
    {"esri, blanks at the ends, tabs", "g.asc",
     esri_head + "  30\t31 32 \t\r\n\t20 21 22  \r\n 10 11 12\t\r\n0 1 2   \r\n"},
    {"esri, rows broken across lines", "g.asc",
     esri_head + "30 31\r\n32 20\r\n21\r\n22 10 11\r\n12\r\n0 1 2\r\n"},
    {"esri, rows sharing lines, no last line end", "g.asc",
     esri_head + "30 31 32 20 21 22\n10 11 12 0 1 2"},
    {"esri, all on one line after lone CRs", "g.asc",
     esri_head + "\r\r30 31 32 20 21 22 10 11 12 0 1 2\r"},
    {"esri, empty lines and separators between rows", "g.asc",
     esri_head + "30 31 32\n\n   \n20;21;22\n\n10 11 12;\n \n0 1 2\n\n"},
    {"esri, longer numbers", "g.asc",
     esri_head + "30.000000 31.0000 3.2e1\n20.0 21.00 22\n1.0e1 11 12\n0.0 1.0 2.0\n"},
    {"esri, LF, values from the head's next byte", "g.asc",
     esri_lf_head + "30 31 32\n20 21 22\n10 11 12\n0 1 2\n"},
    {"esri, LF, a row a line before a blank", "g.asc",
     esri_lf_head + "30 31 32 \n20 21 22 \n10 11 12 \n0 1 2 \n"},
    {"surfer, LF, values from the head's next byte", "g.grd",
     surfer_lf_head + "0 1 2 10\n11 12\n20 21 22 30 31 32\n"},
    {"surfer, a row a line", "g.grd",
     surfer_head + "0 1 2\r\n10 11 12\r\n20 21 22\r\n30 31 32\r\n"},
    {"surfer, rows broken and shared", "g.grd",
     surfer_head + "0 1\r\n2 10 11 12 20\r\n21 22\r\n30\r\n31 32\r\n"},
    {"surfer, a separator after a row's last value", "g.grd",
     surfer_head + "0 1 2 ;\n10 11 12;\n20 21 22 ; \n30 31 32\n"},
    {"surfer, blanks and blank lines", "g.grd",
     surfer_head + " 0 1 2 \n\n 10 11 12\t\n   \n20 21 22\n30 31 32   "},
};

struct window_read {
    bool ok = false;
    grid_header header;
    value_grid values;
    scripted_platform ui;
};

void read_window(window_read& w, const std::string& path, int first, int last,
                 const window_reading& how = {}) {
    w.ok =
        show_outcome(w.ui, read_grid_window(w.ui, w.values, w.header, "g", path, first, last, how));
}

text_row_index index_of(const std::string& path, int threads, std::size_t block_bytes) {
    text_data_part part;
    bool text = false;
    EXPECT_TRUE(find_text_data_part(path, part, text).ok()) << path;
    EXPECT_TRUE(text) << path;
    text_row_index index;
    EXPECT_TRUE(index_text_rows(part, threads, index, block_bytes).ok()) << path;
    return index;
}

// Every window through the index against the window read by scanning.
void expect_windows_alike(const std::string& path, const text_row_index& index, int rows,
                          int cols) {
    for (int first = 0; first < rows; ++first) {
        for (int last = first; last < rows; ++last) {
            SCOPED_TRACE(::testing::Message() << "rows " << first << ".." << last);
            window_read scanned;
            read_window(scanned, path, first, last);
            for (const int threads : {1, 2}) {
                window_read indexed;
                read_window(indexed, path, first, last, {&index, threads});
                EXPECT_EQ(indexed.ok, scanned.ok);
                EXPECT_EQ(indexed.ui.message_texts(), scanned.ui.message_texts());
                if (!scanned.ok || !indexed.ok) continue;
                ASSERT_EQ(indexed.values.rows(), last - first + 1);
                for (int r = 0; r <= last - first; ++r)
                    for (int c = 0; c < cols; ++c)
                        EXPECT_EQ(indexed.values(r, c), scanned.values(r, c)) << r << " " << c;
                EXPECT_EQ(indexed.header.zmin, scanned.header.zmin);
                EXPECT_EQ(indexed.header.zmax, scanned.header.zmax);
            }
        }
    }
}

TEST(text_row_index, every_window_through_the_index_is_the_window_read_from_the_start) {
    temp_dir dir;
    for (const layout_case& c : layouts) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write(c.name, c.text);
        window_read whole;
        read_window(whole, path, 0, 3);
        ASSERT_TRUE(whole.ok);
        EXPECT_EQ(whole.values(3, 2), 32.0f);
        for (const std::size_t block :
             {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{1} << 20}) {
            for (const int threads : {1, 3}) {
                SCOPED_TRACE(::testing::Message() << block << " bytes a block, " << threads);
                const text_row_index index = index_of(path, threads, block);
                EXPECT_EQ(index.values, 12);
                expect_windows_alike(path, index, 4, 3);
            }
        }
    }
}

// Where each row's read starts: right after the last value of the row before.
TEST(text_row_index, a_row_starts_right_after_the_last_value_of_the_row_before) {
    temp_dir dir;
    const std::string data = "30 31 32\r\n20 21\r\n22 10 11 12 0 1 2\r\n";
    const std::string path = dir.write("g.asc", esri_head + data);
    const std::uint64_t begin = esri_head.size() - 1;  // the reader stands on the LF of CR LF
    const text_row_index index = index_of(path, 1, 4);
    const std::vector<std::uint64_t> expected = {begin, esri_head.size() + data.find("32") + 2,
                                                 esri_head.size() + data.find("22") + 2,
                                                 esri_head.size() + data.find("12") + 2};
    EXPECT_EQ(index.row_starts, expected);
}

// Bytes shared among processes at any cut: each share's count and row ends
// make the index of one process.
TEST(text_row_index, shares_cut_anywhere_make_the_index_of_one_pass) {
    temp_dir dir;
    for (const layout_case& c : layouts) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write(c.name, c.text);
        text_data_part part;
        bool text = false;
        ASSERT_TRUE(find_text_data_part(path, part, text).ok());
        const text_row_index whole = index_of(path, 1, 1 << 20);
        for (std::uintmax_t cut = part.begin; cut <= part.end; ++cut) {
            field_counts before, after;
            ASSERT_TRUE(count_text_fields(part, part.begin, cut, 2, before, 3).ok());
            ASSERT_TRUE(count_text_fields(part, cut, part.end, 2, after, 3).ok());
            std::vector<row_end> ends;
            ASSERT_TRUE(find_row_ends(part, before, 0, 2, ends).ok());
            ASSERT_TRUE(find_row_ends(part, after, before.total(), 2, ends).ok());
            const text_row_index shared =
                text_row_index::of_ends(part, ends, before.total() + after.total());
            EXPECT_EQ(shared.values, whole.values) << "cut at " << cut;
            EXPECT_EQ(shared.row_starts, whole.row_starts) << "cut at " << cut;
        }
    }
}

TEST(text_row_index, faults_are_refused_through_the_index_as_without_it) {
    temp_dir dir;
    const layout_case faults[] = {
        {"esri, a value that is no number", "f.asc",
         esri_head + "30 31 32\n20 x 22\n10 11 12\n0 1 2\n"},
        {"esri, a value too many", "f.asc", esri_head + "30 31 32\n20 21 22\n10 11 12\n0 1 2 3\n"},
        {"esri, cut short in the last row", "f.asc",
         esri_head + "30 31 32\n20 21 22\n10 11 12\n0 1\n"},
        {"esri, cut short two rows early", "f.asc", esri_head + "30 31 32\n20 21\n"},
        {"esri, no values at all", "f.asc", esri_head},
        {"esri, a field too long for a number", "f.asc",
         esri_head + "30 31 32\n20 " + std::string(5000, '7') + " 22\n10 11 12\n0 1 2\n"},
        {"surfer, a line of separators between rows", "f.grd",
         surfer_head + "0 1 2\n10 11 12\n;\n20 21 22\n30 31 32\n"},
        {"surfer, a line of separators after a row's last value", "f.grd",
         surfer_head + "0 1 2\n10 11 12 ;\n ; \n20 21 22\n30 31 32\n"},
        {"surfer, a line of separators at the end", "f.grd",
         surfer_head + "0 1 2\n10 11 12\n20 21 22\n30 31 32\n\t;\n"},
    };
    for (const layout_case& c : faults) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write(c.name, c.text);
        for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20})
            expect_windows_alike(path, index_of(path, 2, block), 4, 3);
    }
}

// A file cut short is known from its index: fewer values than its header
// declares, and no start for the rows it lacks.
TEST(text_row_index, a_file_cut_short_lacks_the_rows_it_does_not_hold) {
    temp_dir dir;
    const std::string path = dir.write("f.asc", esri_head + "30 31 32\n20 21 22\n10\n");
    text_data_part part;
    bool text = false;
    ASSERT_TRUE(find_text_data_part(path, part, text).ok());
    const text_row_index index = index_of(path, 1, 1 << 20);
    EXPECT_EQ(index.values, 7);
    EXPECT_FALSE(index.complete(part));
    ASSERT_EQ(index.row_starts.size(), 4u);
    EXPECT_NE(index.row_starts[2], text_row_index::absent);
    EXPECT_EQ(index.row_starts[3], text_row_index::absent);
    window_read w;
    read_window(w, path, 0, 0, {&index, 1});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.ui.message_texts().back(), grid_messages::wrong_point_count);
    EXPECT_TRUE(index_of(dir.write("g.asc", layouts[0].text), 1, 1 << 20).complete(part));
}

// An index of the file as it was is not used once the file changed size:
// the window is read by scanning, right.
TEST(text_row_index, an_index_of_another_size_is_not_used) {
    temp_dir dir;
    const std::string path = dir.write("g.asc", layouts[0].text);
    const text_row_index index = index_of(path, 1, 1 << 20);
    dir.write("g.asc", esri_head + "30    31 32\r\n20 21 22\r\n10 11 12\r\n0 1 2\r\n");
    window_read w;
    read_window(w, path, 0, 0, {&index, 1});
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.values(0, 1), 1.0f);
}

// Only text grids are indexed; a header read_grid refuses is refused here.
TEST(text_row_index, rasters_have_no_index_and_refused_headers_stay_refused) {
    temp_dir dir;
    text_data_part part;
    bool text = true;
    EXPECT_TRUE(find_text_data_part(dir.write("g.tif", "II*\0"), part, text).ok());
    EXPECT_FALSE(text);
    EXPECT_FALSE(
        find_text_data_part(dir.write("h.asc", "ncols 2\nnrows 3\n1 2\n"), part, text).ok());
    EXPECT_FALSE(find_text_data_part(dir.file("missing.asc"), part, text).ok());
}

}  // namespace
}  // namespace velmora::testing
