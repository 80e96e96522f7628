// prepare_sources and find_source_border against the plain cell-by-cell
// loops they were first written as: the same codes, marks, answers and
// progress on random grids of every shape, for every option they take, at
// every thread count (more threads than rows too).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cone_fixture.h"
#include "engine/find_source_border.h"
#include "engine/prepare_sources.h"
#include "engine/source_codes.h"
#include "grids/grid_frame.h"
#include "grids/markers.h"
#include "platform/row_progress.h"
#include "platform/scripted_platform.h"

namespace velmora {
namespace {

// Walks the grid row by row and stops at the first value it cannot accept, giving the answer that
// prepare_sources is compared with. Codes, header range and the ready flag are finished only when
// each cell has passed. On a refusal the header keeps what the caller put in it and the grid is
// released.
bool reference_prepare_sources(coded_grid& grid, grid_header& header,
                               const std::string& display_name, std::int32_t fill_value,
                               std::int32_t angle_mode, platform& ui) {
    grid.codes.resize(header.nrows, header.ncols, 0);
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            const float v = grid.values(r, c);
            // The order of the two comparisons decides the odd values. NaN fails both and so ends
            // in the refusing branch together with everything above 360, while minus infinity
            // counts as no source.
            if (v < 0.0f) {
                grid.codes(r, c) = -1;
            } else if (v <= 360.0f) {
                // Mode 2 keeps the direction, rounded in the default rounding mode with halves
                // going to the even number: 0.5 gives 0, 1.5 gives 2, 44.5 gives 44 and 359.5
                // gives 360. Any other mode gives each source the same fill value, whatever its
                // direction.
                grid.codes(r, c) =
                    angle_mode == 2 ? static_cast<std::int32_t>(std::nearbyint(v)) : fill_value;
            } else {
                // The codes of the cells already passed go too, so a refusal leaves no half-coded
                // grid behind. The message comes before the end of the progress, and the test
                // compares that order.
                grid.release();
                ui.show_message("", message_icon::critical,
                                "Value of the value are > 360\u00b0 in file: " + display_name);
                ui.end_progress();
                return false;
            }
        }
    }
    // The range is that of the directions a source may have, not the smallest and largest found in
    // the grid.
    header.zmin = 0;
    header.zmax = 360;
    grid.values.release();
    grid.ready = true;
    return true;
}

// Marks the whole map from the untouched codes first and only then, if asked, writes back into the
// codes. The order matters: the marking reads the row below and the row above, so clearing codes
// on the way would turn inner cells of later rows into border cells.
void reference_find_source_border(code_grid& codes, code_grid& border_map,
                                  const grid_header& header, std::int32_t interior_mark,
                                  std::int32_t border_mark, std::int32_t outside_mark,
                                  bool write_back, progress_sink& progress) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    border_map.resize(rows, cols, 0);
    // The map is already resized here, so an empty grid still yields an empty map, with no
    // progress shown.
    if (rows <= 0 || cols <= 0) return;
    fill_frame(border_map, rows, cols, outside_mark);
    // The loops leave out the outermost rows and columns, which the frame has filled, so the four
    // neighbours always exist. A 3 x 3 grid has one cell to look at; with fewer than three rows
    // this pass shows no progress at all.
    for (std::int32_t r = 1; r < rows - 1; ++r) {
        for (std::int32_t c = 1; c < cols - 1; ++c) {
            // A source is interior only if the codes below, right, above and left are all greater
            // than zero. Diagonal neighbours do not count, and a neighbour coded 0 or less makes
            // the cell a border cell.
            if (!is_source_code(codes(r, c)))
                border_map(r, c) = outside_mark;
            else if (codes(r + 1, c) > 0 && codes(r, c + 1) > 0 && codes(r - 1, c) > 0 &&
                     codes(r, c - 1) > 0)
                border_map(r, c) = interior_mark;
            else
                border_map(r, c) = border_mark;
        }
        progress.show_progress(row_progress_text("Search limits Nb line: ", r, rows), 0, true);
    }
    // This pass runs over all rows, the frame's included, so source codes on the grid's edge are
    // overwritten too. Cells are told apart by their mark alone: with interior and border both 1,
    // interior cells keep their codes as well.
    if (!write_back) return;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c)
            if (border_map(r, c) != border_mark) codes(r, c) = outside_mark;
        progress.show_progress(row_progress_text("Write Nb line: ", r, rows), 0, true);
    }
}

using shown =
    std::tuple<scripted_platform::event::kind, std::string, std::string, message_icon, int, bool>;

// Turns the recorded events into tuples, which compare and print without further help. Their order
// is kept, so two runs are equal only if they showed the same things in the same sequence.
std::vector<shown> shown_by(const scripted_platform& ui) {
    std::vector<shown> out;
    for (const auto& e : ui.events())
        out.emplace_back(e.what, e.text, e.title, e.icon, e.position, e.visible);
    return out;
}

struct shape {
    std::int32_t rows;
    std::int32_t cols;
};

// Every edge the passes treat apart: single cells, rows and columns, grids
// without inner cells, odd sizes.
const shape shapes[] = {{1, 1}, {1, 9},  {9, 1},  {2, 2},   {2, 11},  {11, 2},
                        {3, 3}, {3, 40}, {40, 3}, {17, 23}, {64, 65}, {201, 130}};

// Codes in patches, so that sources have inner cells: mostly sources of
// 1..360 or none, and codes of 0 (north), other negatives and codes beyond
// 360 that a caller may still hand over.
code_grid random_codes(std::int32_t rows, std::int32_t cols, double source_share,
                       std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<std::int32_t> direction(1, 360);
    code_grid codes(rows, cols, no_source_code);
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            // One draw decides the kind of cell by adding up shares. With a source share of 0.3,
            // draws below 0.3 give a direction, below 0.34 a 0, below 0.36 a small negative code,
            // below 0.38 a code over 360, and the rest stay without a source. A share of 1.0
            // leaves room for directions only.
            const double u = unit(rng);
            if (u < source_share)
                codes(r, c) = direction(rng);
            else if (u < source_share + 0.04)
                codes(r, c) = 0;
            else if (u < source_share + 0.06)
                codes(r, c) = std::uniform_int_distribution<std::int32_t>(-9, -2)(rng);
            else if (u < source_share + 0.08)
                codes(r, c) = std::uniform_int_distribution<std::int32_t>(361, 40000)(rng);
        }
    }
    return codes;
}

TEST(SourcePreparationReference, FindSourceBorderMarksAndKeepsAsTheCellLoopDoes) {
    struct marks {
        std::int32_t interior, border, outside;
    };
    // The usual marks, others, and marks that coincide.
    const marks mark_sets[] = {{0, 1, -1}, {5, 7, -3}, {1, 1, -1}, {-1, 1, -1}, {2, 9, 2}};
    // The seed is fixed and one generator serves all grids in turn, so a failure comes back on the
    // next run, but changing the shapes, shares or loop order changes the grids that follow.
    std::mt19937 rng(2024);
    for (const shape& s : shapes) {
        for (double share : {0.3, 0.85, 1.0}) {
            // The codes may have more rows and columns than the header uses.
            for (std::int32_t extra : {0, 3}) {
                // Drawn once for all marks and thread counts and copied for each run, since
                // writing back changes the codes. With extra rows and columns, the comparison of
                // the codes also shows a write beyond the header's size.
                const code_grid original = random_codes(s.rows + extra, s.cols + extra, share, rng);
                const grid_header header = testing::square_header(s.rows, s.cols);
                for (const marks& m : mark_sets) {
                    for (bool write_back : {true, false}) {
                        for (int threads : {1, 2, 3, 8}) {
                            SCOPED_TRACE(::testing::Message()
                                         << s.rows << " x " << s.cols << " share " << share
                                         << " extra " << extra << " marks " << m.interior << ","
                                         << m.border << "," << m.outside << " write back "
                                         << write_back << " threads " << threads);
                            code_grid expected_codes = original;
                            // Cells left as they were would show as 77.
                            code_grid expected_map(s.rows, s.cols, 77);
                            scripted_platform expected_ui;
                            reference_find_source_border(expected_codes, expected_map, header,
                                                         m.interior, m.border, m.outside,
                                                         write_back, expected_ui);
                            code_grid codes = original;
                            code_grid map(s.rows, s.cols, 77);
                            scripted_platform ui;
                            find_source_border(codes, map, header, m.interior, m.border, m.outside,
                                               write_back, ui, threads);
                            EXPECT_EQ(map, expected_map);
                            EXPECT_EQ(codes, expected_codes);
                            // Progress has to arrive in row order with the same texts however many
                            // threads share the rows.
                            EXPECT_EQ(shown_by(ui), shown_by(expected_ui));
                        }
                    }
                }
            }
        }
    }
}

// Values of every kind the preparation tells apart: no source, directions
// that round either way (halves to even), the limits, and in some grids one
// value that refuses the whole grid.
value_grid random_values(std::int32_t rows, std::int32_t cols, bool with_refusal,
                         std::mt19937& rng) {
    const float kinds[] = {-9999.0f,
                           -0.5f,
                           -std::numeric_limits<float>::infinity(),
                           std::nextafter(0.0f, -1.0f),
                           0.0f,
                           0.5f,
                           1.5f,
                           44.5f,
                           359.5f,
                           360.0f,
                           12.49f,
                           12.51f};
    // The upper bound is inclusive, so there is one outcome more than there are fixed values. That
    // last one stands for a direction drawn from the whole range.
    std::uniform_int_distribution<std::size_t> kind(0, std::size(kinds));
    std::uniform_real_distribution<float> direction(0.0f, 360.0f);
    value_grid values(rows, cols);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t k = kind(rng);
        values.data()[i] = k < std::size(kinds) ? kinds[k] : direction(rng);
    }
    if (with_refusal) {
        const float refused[] = {std::nextafter(360.0f, 361.0f), surfer_blank,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity()};
        // The position also picks which refused value is planted, by its remainder after division
        // by four: cell 6 gets the NaN, and the 1 x 1 grid always gets the float just above 360.
        // Taking one off the size needs a grid with at least one cell.
        const std::size_t at =
            std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng);
        values.data()[at] = refused[at % std::size(refused)];
    }
    return values;
}

TEST(SourcePreparationReference, PrepareSourcesCodesAndRefusesAsTheCellLoopDoes) {
    const std::pair<std::int32_t, int> fill_and_threads[] = {{1, 1}, {1, 2}, {7, 3}, {-3, 8}};
    std::mt19937 rng(7);
    for (const shape& s : shapes) {
        for (bool with_refusal : {false, true}) {
            const value_grid values = random_values(s.rows, s.cols, with_refusal, rng);
            for (std::int32_t mode : {0, 1, 2}) {
                for (const auto& [fill, threads] : fill_and_threads) {
                    SCOPED_TRACE(::testing::Message()
                                 << s.rows << " x " << s.cols << " refusal " << with_refusal
                                 << " mode " << mode << " fill " << fill << " threads " << threads);
                    grid_header expected_header = testing::square_header(s.rows, s.cols);
                    // Differs from the 0 that a success writes, so the header comparison shows
                    // both a missing update and an update made despite a refusal.
                    expected_header.zmin = -9999;
                    grid_header header = expected_header;
                    coded_grid expected;
                    expected.values = values;
                    // Copied before the reference runs, because a run releases the values it was
                    // given.
                    coded_grid grid = expected;
                    // Codes left as they were would show as 12345.
                    grid.codes.resize(s.rows, s.cols, 12345);
                    scripted_platform expected_ui;
                    scripted_platform ui;
                    const bool expected_answer = reference_prepare_sources(
                        expected, expected_header, "src.asc", fill, mode, expected_ui);
                    const bool answer = show_outcome(
                        ui, prepare_sources(grid, header, "src.asc", fill, mode, ui, threads));
                    EXPECT_EQ(answer, expected_answer);
                    // Checks the reference as well: agreement alone would not reveal that both
                    // refused a good grid or both accepted a bad one.
                    EXPECT_EQ(answer, !with_refusal);
                    EXPECT_EQ(grid.codes, expected.codes);
                    EXPECT_EQ(grid.values, expected.values);
                    EXPECT_EQ(grid.ready, expected.ready);
                    EXPECT_EQ(header, expected_header);
                    EXPECT_EQ(shown_by(ui), shown_by(expected_ui));
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmora
