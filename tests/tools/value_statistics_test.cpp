// The report's figures of a result grid against values worked out by hand.

#include "tools/value_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace velmora;

namespace {

grid_header header_of(int rows, int cols, double cell) {
    grid_header h;
    h.nrows = rows;
    h.ncols = cols;
    h.dx = h.dy = cell;
    h.nodata = -9999;
    return h;
}

value_grid grid_of(int rows, int cols, const std::vector<float>& cells) {
    value_grid g(rows, cols);
    for (std::size_t i = 0; i < cells.size(); ++i) g.data()[i] = cells[i];
    return g;
}

TEST(ValueStatistics, ValidCellsOnlyAgainstHandWorkedFigures) {
    // Valid: 4 1 3 2 7 10 (six values); -9999 NODATA and -1 unreached do not count.
    const value_grid g = grid_of(3, 3, {4, -9999, 1, 3, -1, 2, 7, 10, -9999});
    const value_statistics s = statistics_of(g, header_of(3, 3, 5), cell_kind::result, 3);
    EXPECT_EQ(s.cells, 6u);
    EXPECT_DOUBLE_EQ(s.area_m2, 150.0);  // 6 cells of 25 m2
    EXPECT_DOUBLE_EQ(s.area_ha, 0.015);
    EXPECT_DOUBLE_EQ(s.minimum, 1);
    EXPECT_DOUBLE_EQ(s.maximum, 10);
    EXPECT_DOUBLE_EQ(s.median, 3.5);  // sorted 1 2 3 4 7 10: (3 + 4) / 2
    // Rank 0.95 * 5 = 4.75: 7 + 0.75 * (10 - 7).
    EXPECT_DOUBLE_EQ(s.percentile_95, 9.25);
    // Bins of width 3: [1, 4) holds 1 2 3, [4, 7) holds 4, [7, 10] holds 7 10.
    ASSERT_EQ(s.histogram.size(), 3u);
    EXPECT_EQ(s.histogram[0].cells, 3u);
    EXPECT_EQ(s.histogram[1].cells, 1u);
    EXPECT_EQ(s.histogram[2].cells, 2u);
    EXPECT_DOUBLE_EQ(s.histogram[1].low, 4);
    EXPECT_DOUBLE_EQ(s.histogram[2].high, 10);
}

TEST(ValueStatistics, EdgeCases) {
    // An elevation counts -1 as a value; the odd count's median is the middle one.
    const value_statistics e =
        statistics_of(grid_of(1, 3, {-1, 5, 2}), header_of(1, 3, 2), cell_kind::elevation);
    EXPECT_EQ(e.cells, 3u);
    EXPECT_DOUBLE_EQ(e.median, 2);
    EXPECT_DOUBLE_EQ(e.minimum, -1);
    // Nothing reached: no figures, no bins.
    const value_statistics none =
        statistics_of(grid_of(1, 2, {-1, -9999}), header_of(1, 2, 2), cell_kind::result);
    EXPECT_EQ(none.cells, 0u);
    EXPECT_TRUE(none.histogram.empty());
    // One value: every figure is it, one full bin.
    const value_statistics one =
        statistics_of(grid_of(1, 2, {-1, 4.5f}), header_of(1, 2, 2), cell_kind::result, 4);
    EXPECT_DOUBLE_EQ(one.percentile_95, 4.5);
    EXPECT_EQ(one.histogram[0].cells, 1u);
}

}  // namespace

TEST(ValueStatistics, CellsLeftOutAreCountedApartFromEveryFigure) {
    // The source's own 0.04 would be the minimum and fill the first bin; an
    // unreached source (-1) is no value and is not counted apart either.
    const value_grid g = grid_of(2, 3, {0.04f, 5, 3, -1, 9, 7});
    const std::vector<bool> sources = {true, false, false, true, false, false};
    const value_statistics s = statistics_of(g, header_of(2, 3, 10), cell_kind::result, sources, 2);
    EXPECT_EQ(s.cells, 4u);
    EXPECT_EQ(s.left_out, 1u);
    EXPECT_DOUBLE_EQ(s.area_m2, 400.0);
    EXPECT_DOUBLE_EQ(s.minimum, 3);
    EXPECT_DOUBLE_EQ(s.maximum, 9);
    EXPECT_DOUBLE_EQ(s.median, 6);
    ASSERT_EQ(s.histogram.size(), 2u);
    EXPECT_EQ(s.histogram[0].cells, 2u);  // 3 and 5 in [3, 6)
    // Flags that do not cover the grid leave nothing out.
    const value_statistics all =
        statistics_of(g, header_of(2, 3, 10), cell_kind::result, std::vector<bool>{true}, 2);
    EXPECT_EQ(all.cells, 5u);
    EXPECT_EQ(all.left_out, 0u);
    EXPECT_DOUBLE_EQ(all.minimum, 0.04f);
}

TEST(ValueStatistics, OrderFiguresAreThoseOfTheSortedValues) {
    // Counts odd and even, repeated values, the ranks of the 95th percentile
    // falling on a value and between two, cells left out among them.
    std::mt19937 random(8);
    for (const int cells : {2, 3, 4, 21, 40, 101, 1000, 1001}) {
        SCOPED_TRACE(cells);
        std::uniform_int_distribution<int> value(-3, cells / 2 + 2);
        std::vector<float> v(static_cast<std::size_t>(cells));
        std::vector<bool> apart(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = static_cast<float>(value(random)) / 4.0f;
            apart[i] = i % 7 == 3;
        }
        std::vector<double> kept;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] != -1.0f && !apart[i]) kept.push_back(v[i]);
        std::sort(kept.begin(), kept.end());
        const std::size_t n = kept.size();
        ASSERT_GT(n, 0u);
        const double median = n % 2 ? kept[n / 2] : (kept[n / 2 - 1] + kept[n / 2]) / 2;
        const double rank = 0.95 * static_cast<double>(n - 1);
        const auto below = static_cast<std::size_t>(rank);
        const std::size_t above = std::min(below + 1, n - 1);
        const double p95 = kept[below] + (kept[above] - kept[below]) * (rank - below);

        const value_statistics s =
            statistics_of(grid_of(1, cells, v), header_of(1, cells, 1), cell_kind::result, apart);
        EXPECT_EQ(s.cells, n);
        EXPECT_EQ(s.minimum, kept.front());
        EXPECT_EQ(s.maximum, kept.back());
        EXPECT_EQ(s.median, median);
        EXPECT_EQ(s.percentile_95, p95);
    }
}
