/*
 * Uses the whole-grid functions as the yardstick for their piecewise counterparts. Windows read
 * from a file must equal the same rows of a full read, and a window must report a fault that
 * concerns it and pass over one that does not. For writing, a row source feeds the writer and
 * records the requests, so that both the bytes and the order of rows can be checked. An output is
 * opened first and then moved into the writer, so a further write needs a new open.
 */
#include "grids/grid_window_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"
#include "grids/grid_messages.h"
#include "grids/grid_row_source.h"
#include "grids/grid_writing.h"

// Row windows of ESRI and Surfer grids against the whole grid read_grid
// reads, the faults inside and outside a window, and the row-by-row writer
// against write_grid.

namespace velmora::testing {
namespace {

// 3 columns by 4 rows, values 10 * row + column (row 0 the southern row).
const std::string esri_grid =
    "ncols 3\r\nnrows 4\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n"
    "30 31 32\r\n20 21 22\r\n10 11\r\n12 0 1 2\r\n";
// Both texts break a line inside a row: here row 2 is split as "20 21" and "22 30 31 32", in the
// ESRI text row 1 as "10 11" and "12 0 1 2". Counting lines would therefore find the wrong rows;
// the values have to be counted.
const std::string surfer_grid =
    "DSAA\r\n3 4\r\n0 20\r\n0 30\r\n0 32\r\n0 1 2\r\n10 11 12\r\n20 21\r\n22 30 31 32\r\n";

struct window_read {
    bool ok = false;
    grid_header header;
    value_grid values;
    scripted_platform ui;
};

// Fills w in place. Both first and last belong to the window and count from the southern row 0.
void read_window(window_read& w, const std::string& path, int first, int last) {
    w.ok = show_outcome(w.ui, read_grid_window(w.ui, w.values, w.header, "g", path, first, last));
}

TEST(grid_window_reading, every_window_holds_the_rows_of_the_whole_grid) {
    temp_dir dir;
    for (const auto& [name, text] : {std::pair{"g.asc", esri_grid}, {"g.grd", surfer_grid}}) {
        const std::string path = dir.write(name, text);
        read_outcome whole = read_text(dir, name, text);
        ASSERT_TRUE(whole.ok) << name;
        // Runs through all ten windows of four rows, from single rows to the whole grid.
        for (int first = 0; first < 4; ++first) {
            for (int last = first; last < 4; ++last) {
                window_read w;
                read_window(w, path, first, last);
                ASSERT_TRUE(w.ok) << name << " " << first << ".." << last;
                ASSERT_EQ(w.values.rows(), last - first + 1);
                // Rows in the window start again at 0: for the window 2..3, grid row 2 with 20,
                // 21, 22 stands at index 0.
                for (int r = first; r <= last; ++r)
                    for (int c = 0; c < 3; ++c)
                        EXPECT_EQ(w.values(r - first, c), whole.values(r, c)) << name;
                // The header goes on describing the whole grid, so nrows stays 4 even for a window
                // of one row.
                EXPECT_EQ(w.header.nrows, 4);
                EXPECT_EQ(w.header.nodata, whole.header.nodata) << name;
                EXPECT_EQ(w.header.ymax, whole.header.ymax) << name;
            }
        }
        window_read header_only;
        // A last row one below the first is an empty window, which succeeds and delivers the
        // header without any cells.
        read_window(header_only, path, 0, -1);
        EXPECT_TRUE(header_only.ok);
        EXPECT_EQ(header_only.values.rows(), 0);
        EXPECT_EQ(header_only.header.ncols, 3);
    }
}

TEST(grid_window_reading, faults_are_found_by_the_window_that_holds_them) {
    temp_dir dir;
    // ESRI: the bad value stands in row 2 (the second line); the extra
    // value after the last row belongs to the window of row 0.
    const std::string bad_value =
        "ncols 2\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\nx 4\n5 6\n";
    const std::string too_many =
        "ncols 2\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
        "1 2\n3 4\n5 6 7\n";
    // Three values fill row 2 and half of row 1. The window 2..2 is complete, while 1..1 lacks its
    // second value.
    const std::string too_few = "ncols 2\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3\n";
    struct fault {
        const std::string* text;
        int first, last;
        bool ok;
        const char* message;
    };
    // In bad_value the x sits on the second of three data lines, which is row 1 from the south.
    // The window of row 0 still succeeds, although the x comes before it in the text. With three
    // rows, 2..3 and -1..0 reach outside the grid and are refused as such.
    const fault cases[] = {
        {&bad_value, 1, 1, false, grid_messages::data_not_numeric},
        {&bad_value, 0, 0, true, nullptr},
        {&bad_value, 2, 2, true, nullptr},
        {&too_many, 0, 0, false, grid_messages::too_many_points},
        {&too_many, 1, 2, true, nullptr},
        {&too_few, 1, 1, false, grid_messages::wrong_point_count},
        {&too_few, 2, 2, true, nullptr},
        {&bad_value, 2, 3, false, grid_messages::window_outside},
        {&bad_value, -1, 0, false, grid_messages::window_outside},
    };
    const std::string path = dir.file("f.asc");
    for (const fault& f : cases) {
        dir.write("f.asc", *f.text);
        window_read w;
        read_window(w, path, f.first, f.last);
        EXPECT_EQ(w.ok, f.ok) << f.first << ".." << f.last << " of " << *f.text;
        // A case without a message must stay silent, so a window that passes over a fault may not
        // even warn about it.
        if (f.message) {
            ASSERT_FALSE(w.ui.message_texts().empty());
            EXPECT_EQ(w.ui.message_texts().back(), f.message);
        } else {
            EXPECT_TRUE(w.ui.message_texts().empty());
        }
    }
    // A header refused by read_grid is refused by every window.
    window_read w;
    read_window(w, dir.write("h.asc", "ncols 2\nnrows 3\n1 2\n"), 0, 0);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.ui.message_texts().back(), grid_messages::file_opening_error);
}

// Rows handed out one by one, counting how often each was asked for.
class counted_rows final : public grid_row_source {
  public:
    // Keeps a reference, so the grid must outlive this object. Rows count from 0, so the default
    // fail_at of -1 makes no row fail.
    explicit counted_rows(const coded_grid& g, int fail_at = -1) : g_(g), fail_at_(fail_at) {}
    bool in_codes() const override { return g_.ready; }
    // A null pointer tells the writer that the row cannot be had.
    const std::int32_t* code_row(int r) override { return asked(r) ? g_.codes.row(r) : nullptr; }
    const float* value_row(int r) override { return asked(r) ? g_.values.row(r) : nullptr; }
    std::vector<int> order;

  private:
    bool asked(int r) {
        // Recorded before the comparison, so a refused row appears in the order as well.
        order.push_back(r);
        return r != fail_at_;
    }
    const coded_grid& g_;
    int fail_at_;
};

TEST(grid_row_writing, rows_written_one_by_one_make_the_file_write_grid_makes) {
    temp_dir dir;
    grid_header h;
    h.tag = "DSAA";
    h.ncols = 2;
    h.nrows = 3;
    h.xmin = 0.5;
    h.xmax = 1.5;
    h.ymin = 0.5;
    h.ymax = 2.5;
    h.dx = h.dy = 1;
    h.nodata = -9999;
    h.zmin = -1;
    h.zmax = 7;
    coded_grid values;
    values.values = value_grid(3, 2, 1.25f);
    // One empty cell in each grid, so that the NODATA form of ESRI is compared for values and for
    // codes.
    values.values(2, 1) = -1;
    coded_grid codes;
    codes.ready = true;
    codes.codes = code_grid(3, 2, 7);
    codes.codes(0, 0) = -1;
    for (const coded_grid* g : {&values, &codes}) {
        for (const int format : {esri_format, surfer_format}) {
            scripted_platform ui;
            ASSERT_EQ(write_to(ui, dir.file("whole"), h, *g, format), 0);
            grid_output out;
            ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("rows"), out)));
            counted_rows rows(*g);
            ASSERT_TRUE(
                show_outcome(ui, write_grid_rows(ui, h, std::move(out), rows, "rows", format)));
            EXPECT_EQ(read_bytes(dir.file("rows")), read_bytes(dir.file("whole")));
            // ESRI text starts in the north and Surfer text in the south. The exact comparison
            // also proves that no row is asked for twice.
            const std::vector<int> expected =
                format == esri_format ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2};
            EXPECT_EQ(rows.order, expected);

            // A row that cannot be had leaves the previous file as it was.
            ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("rows"), out)));
            // Row 1 is the middle one in either direction, so one row has already been handed over
            // when the failure comes.
            counted_rows failing(*g, 1);
            EXPECT_FALSE(
                show_outcome(ui, write_grid_rows(ui, h, std::move(out), failing, "rows", format)));
            EXPECT_EQ(read_bytes(dir.file("rows")), read_bytes(dir.file("whole")));
        }
    }
}

}  // namespace
}  // namespace velmora::testing
