// Text rows that several writers place in one output: bands formatted apart
// and written at their offsets after the header make the bytes of one
// writer; an output written in place asks for its rows as usual; a placed
// write never creates, truncates or follows a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"
#include "grids/grid_layouts.h"
#include "grids/markers.h"
#include "grids/placed_writing.h"
#include "grids/text_grid_rows.h"

namespace velmora {
namespace {

grid_header header_of(int nrows, int ncols) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = ncols;
    h.nrows = nrows;
    h.dx = h.dy = 5;
    h.xmin = 2600002.5;
    h.xmax = h.xmin + h.dx * (ncols - 1);
    h.ymin = 1200002.5;
    h.ymax = h.ymin + h.dy * (nrows - 1);
    h.zmin = -1;
    h.zmax = 900;
    h.nodata = -9999;
    return h;
}

// Row r of every cell differs from every other row's, empty cells among them,
// so that a band out of place or upside down shows.
coded_grid grid_of(int nrows, int ncols, bool codes) {
    coded_grid g;
    g.ready = codes;
    if (codes) {
        g.codes.resize(nrows, ncols);
        for (int r = 0; r < nrows; ++r)
            for (int c = 0; c < ncols; ++c)
                g.codes(r, c) =
                    (r + c) % 7 == 0 ? static_cast<std::int32_t>(empty_marker) : r * 100 + c;
    } else {
        g.values.resize(nrows, ncols);
        for (int r = 0; r < nrows; ++r)
            for (int c = 0; c < ncols; ++c)
                g.values(r, c) = (r + c) % 5 == 0 ? empty_marker : r * 10.25f + c * 0.125f;
    }
    return g;
}

// Rows first..last of g.
coded_grid band_of(const coded_grid& g, int first, int last) {
    coded_grid band;
    band.ready = g.ready;
    const int ncols = g.ready ? g.codes.cols() : g.values.cols();
    if (g.ready) band.codes.resize(last - first + 1, ncols);
    if (!g.ready) band.values.resize(last - first + 1, ncols);
    for (int r = first; r <= last; ++r) {
        if (g.ready)
            std::copy_n(g.codes.row(r), ncols, band.codes.row(r - first));
        else
            std::copy_n(g.values.row(r), ncols, band.values.row(r - first));
    }
    return band;
}

// Places the grid's text as the processes of a job do: the grid cut into
// bands at `cuts` (first rows of the bands after the first), each band's
// text formatted apart and written at its offset, the bands following one
// another in the order of the file.
class placing_rows final : public grid_row_source {
  public:
    placing_rows(const coded_grid& g, std::vector<int> cuts, int threads)
        : g_(g), cuts_(std::move(cuts)), threads_(threads) {}
    bool in_codes() const override { return g_.ready; }
    const std::int32_t* code_row(int r) override {
        ++rows_asked;
        return g_.codes.row(r);
    }
    const float* value_row(int r) override {
        ++rows_asked;
        return g_.values.row(r);
    }
    bool places_own_text() const override { return true; }
    bool place_text(grid_output& out, const text_row_layout& layout) override {
        ++placed;
        std::uintmax_t at = 0;
        if (!out.hand_over(at)) return false;
        const int nrows = g_.ready ? g_.codes.rows() : g_.values.rows();
        std::vector<int> firsts = {0};
        firsts.insert(firsts.end(), cuts_.begin(), cuts_.end());
        std::vector<piece_text> texts;
        for (std::size_t b = 0; b < firsts.size(); ++b) {
            const int last = b + 1 < firsts.size() ? firsts[b + 1] - 1 : nrows - 1;
            texts.emplace_back();
            append_band_text(texts.back(), band_of(g_, firsts[b], last), layout, threads_);
        }
        // The file holds the top band first when the top row comes first.
        std::uintmax_t offset = at;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const piece_text& text = layout.top_row_first ? texts[texts.size() - 1 - i] : texts[i];
            if (!write_bytes_at(out.temporary_path(), offset, text.pieces()).ok()) return false;
            offset += text.size();
        }
        out.take_back(offset - at);
        return true;
    }
    int placed = 0;
    int rows_asked = 0;

  private:
    const coded_grid& g_;
    std::vector<int> cuts_;
    int threads_;
};

std::string written_with(const coded_grid& g, grid_row_source& rows, int format,
                         const std::string& target = {}) {
    temp_dir dir;
    const std::string path = target.empty() ? dir.file("out") : target;
    scripted_platform ui;
    grid_output out;
    std::string error;
    EXPECT_TRUE(out.open(path, error)) << error;
    const int nrows = g.ready ? g.codes.rows() : g.values.rows();
    const int ncols = g.ready ? g.codes.cols() : g.values.cols();
    const grid_header h = header_of(nrows, ncols);
    const outcome laid = format == esri_format
                             ? write_esri_layout(ui, h, out, rows, "status", 2)
                             : write_surfer_layout(ui, h, out, rows, "status", 2, true);
    EXPECT_TRUE(laid.ok()) << laid.reason();
    EXPECT_TRUE(out.finish()) << out.error_text();
    return target.empty() ? read_bytes(path) : std::string{};
}

TEST(placed_text, bands_placed_after_the_header_make_the_bytes_of_one_writer) {
    struct band_case {
        const char* name;
        int format;
        bool codes;
        std::vector<int> cuts;
    };
    const band_case cases[] = {
        {"esri values, three bands", esri_format, false, {2, 5}},
        {"esri codes, bands of one row", esri_format, true, {1, 2, 3, 4, 5, 6}},
        {"esri values, one band", esri_format, false, {}},
        {"surfer values, uneven bands", surfer_format, false, {1, 6}},
        {"surfer codes, two bands", surfer_format, true, {4}},
    };
    for (const band_case& c : cases) {
        const coded_grid g = grid_of(7, 6, c.codes);
        whole_grid_rows whole(g);
        const std::string expected = written_with(g, whole, c.format);
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(threads) + " threads");
            placing_rows placing(g, c.cuts, threads);
            EXPECT_EQ(written_with(g, placing, c.format), expected);
            EXPECT_EQ(placing.placed, 1);
            EXPECT_EQ(placing.rows_asked, 0);
        }
    }
}

// A device is written in place, with no temporary for others to fill: the
// writer asks for the rows itself.
TEST(placed_text, an_output_written_in_place_asks_for_its_rows) {
    const coded_grid g = grid_of(4, 3, false);
    placing_rows placing(g, {2}, 1);
    written_with(g, placing, esri_format, "/dev/null");
    EXPECT_EQ(placing.placed, 0);
    EXPECT_EQ(placing.rows_asked, 4);
}

// The next writes after the placed text follow it.
TEST(placed_text, writes_after_the_text_taken_back_follow_it) {
    temp_dir dir;
    grid_output out;
    std::string error;
    ASSERT_TRUE(out.open(dir.file("out"), error)) << error;
    out.write("head;");
    std::uintmax_t at = 0;
    ASSERT_TRUE(out.hand_over(at));
    EXPECT_EQ(at, 5u);
    ASSERT_TRUE(write_bytes_at(out.temporary_path(), at, {"pla", "ced;"}).ok());
    out.take_back(7);
    out.write("tail");
    ASSERT_TRUE(out.finish()) << out.error_text();
    EXPECT_EQ(read_bytes(dir.file("out")), "head;placed;tail");
}

TEST(placed_text, a_placed_write_changes_only_its_bytes_of_an_existing_file) {
    temp_dir dir;
    const std::string path = dir.write("t", "0123456789");
    ASSERT_TRUE(write_bytes_at(path, 3, {"abc"}).ok());
    EXPECT_EQ(read_bytes(path), "012abc6789");
    ASSERT_TRUE(write_bytes_at(path, 12, {"x", "", "y"}).ok());
    EXPECT_EQ(read_bytes(path), std::string("012abc6789\0\0xy", 14));

    // Nothing created, no link followed, no folder written: each refusal
    // names the path.
    const std::string missing = dir.file("missing");
    const std::string link = dir.file("link");
    const std::string folder = dir.file("folder");
    std::filesystem::create_symlink(path, link);
    std::filesystem::create_directory(folder);
    for (const std::string& refused : {missing, link, folder}) {
        const outcome o = write_bytes_at(refused, 0, {"z"});
        EXPECT_FALSE(o.ok()) << refused;
        EXPECT_EQ(o.reason().rfind(refused + ": ", 0), 0u) << o.reason();
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(read_bytes(path), std::string("012abc6789\0\0xy", 14));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Text of several megabytes grows in pieces that together hold it in order;
// a text longer than a piece stays whole in one.
TEST(placed_text, pieces_hold_the_text_in_order) {
    piece_text text;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string row =
            std::to_string(i) + std::string(997, static_cast<char>('a' + i % 26));
        text.append(row);
        expected += row;
    }
    const std::string long_row(3u << 20, 'z');
    text.append(long_row);
    expected += long_row;
    EXPECT_EQ(text.size(), expected.size());
    ASSERT_GE(text.pieces().size(), 4u);
    std::string joined;
    for (const std::string& piece : text.pieces()) joined += piece;
    EXPECT_TRUE(joined == expected);
    EXPECT_EQ(text.pieces().back(), long_row);
}

}  // namespace
}  // namespace velmora
