#include "engine/fast/float_cone_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/cone_arithmetic.h"
#include "engine/fast/segment_kernels.h"
#include "engine/fast/source_reach.h"

// The count and reach kernels decide the cone test in float wherever the
// float margin lies beyond its bound and in double elsewhere; every answer
// must be the double test's. The cells that try it hardest lie on the cone's
// edge, a few units in the last place above or below it.

namespace velmora {
namespace {

constexpr float float_max = std::numeric_limits<float>::max();

// The floats a few steps either side of z.
std::vector<float> around(float z, int steps) {
    std::vector<float> near{z};
    float up = z;
    float down = z;
    for (int i = 0; i < steps; ++i) {
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        near.push_back(up);
        near.push_back(down);
    }
    return near;
}

TEST(NodataInterval, HoldsExactlyTheFloatsTheNodataTestTakes) {
    const double nodata_values[] = {-9999.0,
                                    0.0,
                                    -0.0,
                                    3.5,
                                    0.1,
                                    1e-9,
                                    -2e-8,
                                    16777217.0,
                                    -3.4e38,
                                    static_cast<double>(float_max),
                                    1e300,
                                    -1e300,
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};
    for (const double nodata : nodata_values) {
        const nodata_interval interval = nodata_interval_of(nodata);
        std::vector<float> probes = around(static_cast<float>(nodata), 300);
        for (const float end : {interval.low, interval.high}) {
            if (!std::isfinite(end)) continue;
            for (const float z : around(end, 300)) probes.push_back(z);
        }
        for (const float z :
             {0.0f, -0.0f, 1e-8f, -1e-8f, float_max, -float_max,
              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::quiet_NaN()})
            probes.push_back(z);
        for (const float z : probes) {
            ASSERT_EQ(interval.holds(z), is_nodata_cell(z, nodata))
                << "nodata " << nodata << ", z " << z << " in [" << interval.low << ", "
                << interval.high << "]";
        }
    }
    // Below the tolerance of 1e-8 the interval spans many floats around 0.
    const nodata_interval zero = nodata_interval_of(0.0);
    EXPECT_LT(zero.low, -9e-9f);
    EXPECT_GT(zero.high, 9e-9f);
}

// A row of cells on the edge of one source's cone, each nudged a few units
// in the last place, with a few nodata cells and cells above the headroom.
// The nodata value lies below the ground or, for 0, often amid it.
struct edge_row {
    double nodata = -9999.0;
    float z = 0;      // the source's ground
    double k = 0;     // the cone's cotangent
    double cell = 0;  // cell size [m]
    double delta_y = 0;
    std::int32_t source_col = 0;
    std::vector<float> ground;
};

std::vector<float> edge_ground(std::mt19937_64& random, const edge_row& e, std::int32_t cols);

edge_row draw_edge_row(std::mt19937_64& random, std::int32_t cols) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double elevations[] = {1800.0, 2100.0, 4000.0, 250.0, -300.0, 60000.0};
    edge_row e;
    e.z = static_cast<float>(elevations[random() % 6] * (0.5 + unit(random)));
    e.k = cone_cotangent(10 + 70 * unit(random));
    e.cell = 0.5 + 30 * unit(random);
    e.delta_y = std::floor(60 * unit(random) - 30) * e.cell;
    e.source_col = static_cast<std::int32_t>(unit(random) * cols);
    if (random() % 2) e.nodata = 0.0;
    e.ground = edge_ground(random, e, cols);
    return e;
}

// The cells of a row at e.delta_y from the source on its cone's edge.
std::vector<float> edge_ground(std::mt19937_64& random, const edge_row& e, std::int32_t cols) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double zs = e.z + source_lift;
    std::vector<float> ground(static_cast<std::size_t>(cols));
    for (std::int32_t q = 0; q < cols; ++q) {
        const double gx = cell_offset(q, e.source_col, e.cell);
        const double d = std::sqrt(gx * gx + e.delta_y * e.delta_y);
        float zt = static_cast<float>(zs - d / e.k);
        const int nudge = static_cast<int>(unit(random) * 13) - 6;
        for (int i = 0; i < std::abs(nudge); ++i)
            zt = std::nextafter(zt, nudge > 0 ? float_max : -float_max);
        const double odd = unit(random);
        if (odd < 0.02)
            zt = static_cast<float>(e.nodata);
        else if (odd < 0.04)
            zt = static_cast<float>(e.z + target_headroom);
        ground[static_cast<std::size_t>(q)] = zt;
    }
    return ground;
}

// One kernel over the whole row with the float test and with the test in
// double; answers the sums and the passes of both.
struct two_runs {
    std::vector<float> float_sums;
    std::vector<float> double_sums;
    std::int32_t float_passed = 0;
    std::int32_t double_passed = 0;
    bool nodata_amid_ground = false;  // some ground lies below the nodata value
};

two_runs run_both(segment_kernel kernel, const edge_row& e, const std::vector<float>& start) {
    const auto cols = static_cast<std::int32_t>(e.ground.size());
    std::vector<double> exact(static_cast<std::size_t>(2 * cols - 1));
    for (std::int32_t o = 1 - cols; o < cols; ++o) {
        const double gx = cell_offset(o, 0, e.cell);
        exact[static_cast<std::size_t>(o + cols - 1)] = gx * gx;
    }
    const std::vector<float> rounded(exact.begin(), exact.end());
    const double nodata = e.nodata;
    float lowest = std::numeric_limits<float>::infinity();
    for (const float zt : e.ground) {
        if (!is_nodata_cell(zt, nodata)) lowest = std::min(lowest, zt);
    }
    cone_pair pair;
    pair.k = e.k;
    pair.zs = e.z + source_lift;
    pair.delta_y = e.delta_y;
    const double squared_drop_max = source_reach(e.z, e.k).squared_reach(lowest);
    two_runs runs{start, start};
    segment_cells s{
        e.ground.data(), runs.float_sums.data(),   nullptr, 0, cols, e.source_col, e.cell, e.z,
        nodata,          exact.data() + (cols - 1)};
    s.float_offsets = rounded.data() + (cols - 1);
    s.nodata_floats = nodata_interval_of(nodata);
    s.float_bound = float_cone_bound(squared_drop_max, pair.zs, e.k);
    s.nodata_below = s.nodata_floats.high < lowest;
    runs.nodata_amid_ground = !s.nodata_below;
    runs.float_passed = kernel(s, pair);
    s.sums = runs.double_sums.data();
    s.float_bound = -1;
    runs.double_passed = kernel(s, pair);
    return runs;
}

TEST(FloatConeTest, EveryKernelAnswersAsTheTestInDoubleOnTheConesEdge) {
    constexpr std::int32_t cols = 96;
    std::int64_t passing = 0;
    std::int64_t failing = 0;
    std::int64_t nodata_amid_ground = 0;
    for (const kernel_isa isa : {kernel_isa::baseline, kernel_isa::avx2, kernel_isa::avx512}) {
        if (!kernel_isa_supported(isa)) continue;
        for (const cone_mode mode : {cone_mode::count, cone_mode::reach}) {
            const segment_kernel kernel = segment_kernel_of(mode, isa);
            ASSERT_NE(kernel, nullptr);
            std::mt19937_64 random(20270101);
            for (int n = 0; n < 4000; ++n) {
                const edge_row e = draw_edge_row(random, cols);
                // Some cells already reached (reach) or counted (count).
                std::vector<float> start(cols, 0.0f);
                for (std::int32_t q = 0; q < cols; q += 7) start[static_cast<std::size_t>(q)] = 1;
                const two_runs runs = run_both(kernel, e, start);
                nodata_amid_ground += runs.nodata_amid_ground;
                ASSERT_EQ(runs.float_passed, runs.double_passed)
                    << kernel_isa_name(isa) << " mode " << static_cast<int>(mode) << " row " << n;
                for (std::int32_t q = 0; q < cols; ++q) {
                    const auto i = static_cast<std::size_t>(q);
                    ASSERT_EQ(runs.float_sums[i], runs.double_sums[i])
                        << kernel_isa_name(isa) << " mode " << static_cast<int>(mode) << " row "
                        << n << " cell " << q << " z " << e.ground[i];
                    passing += runs.double_sums[i] > start[i];
                    failing += runs.double_sums[i] == start[i];
                }
            }
        }
    }
    // The rows do lie on the edge: both answers are common.
    EXPECT_GT(passing, 10000);
    EXPECT_GT(failing, 10000);
    EXPECT_GT(nodata_amid_ground, 1000);
}

// The kernels of many rows take rows of one source on its cone's edge, each
// segment of any length and start (vectors and the cells left over), and
// answer as the test in double, whether they count the passes or not.
TEST(FloatConeTest, EveryKernelOfManyRowsAnswersAsTheTestInDoubleOnTheConesEdge) {
    constexpr std::int32_t cols = 90;
    constexpr std::int32_t rows = 6;
    std::int64_t passing = 0;
    std::int64_t failing = 0;
    for (const kernel_isa isa : {kernel_isa::baseline, kernel_isa::avx2, kernel_isa::avx512}) {
        if (!kernel_isa_supported(isa)) continue;
        const rows_kernel kernel = rows_kernel_of(cone_mode::count, isa);
        ASSERT_NE(kernel, nullptr);
        std::mt19937_64 random(20270102);
        for (int n = 0; n < 1500; ++n) {
            edge_row e = draw_edge_row(random, cols);
            std::vector<float> ground;
            std::vector<segment_row> segments;
            for (std::int32_t r = 0; r < rows; ++r) {
                e.delta_y =
                    std::floor(60 * (static_cast<double>(random() % 1000) / 1000) - 30) * e.cell;
                if (r == 0 && n % 2 == 0) e.delta_y = 0;
                std::vector<float> row = edge_ground(random, e, cols);
                // The source's own cell at its headroom: inside the cone's
                // margin, but too high.
                if (e.delta_y == 0)
                    row[static_cast<std::size_t>(e.source_col)] =
                        static_cast<float>(e.z + target_headroom);
                // Cells that are not a number among them, never under a cone.
                for (float& zt : row) {
                    if (random() % 16 == 0) zt = std::numeric_limits<float>::quiet_NaN();
                }
                ground.insert(ground.end(), row.begin(), row.end());
                const auto first = static_cast<std::int32_t>(random() % cols);
                const auto count = 1 + static_cast<std::int32_t>(random() % (cols - first));
                segments.push_back({r, first, count, e.delta_y});
            }
            std::vector<double> exact(static_cast<std::size_t>(2 * cols - 1));
            for (std::int32_t o = 1 - cols; o < cols; ++o) {
                const double gx = cell_offset(o, 0, e.cell);
                exact[static_cast<std::size_t>(o + cols - 1)] = gx * gx;
            }
            const std::vector<float> rounded(exact.begin(), exact.end());
            float lowest = std::numeric_limits<float>::infinity();
            for (const float zt : ground) {
                if (!is_nodata_cell(zt, e.nodata)) lowest = std::min(lowest, zt);
            }
            cone_pair pair;
            pair.k = e.k;
            pair.zs = e.z + source_lift;
            std::vector<float> start(ground.size(), 0.0f);
            for (std::size_t i = 0; i < start.size(); i += 7) start[i] = 1;
            std::vector<float> counted = start;
            std::vector<float> uncounted = start;
            std::vector<float> exactly = start;
            segment_cells s{
                ground.data(), counted.data(), nullptr, 0,        0,
                e.source_col,  e.cell,         e.z,     e.nodata, exact.data() + (cols - 1)};
            s.float_offsets = rounded.data() + (cols - 1);
            s.nodata_floats = nodata_interval_of(e.nodata);
            s.float_bound =
                float_cone_bound(source_reach(e.z, e.k).squared_reach(lowest), pair.zs, e.k);
            s.nodata_below = s.nodata_floats.high < lowest;
            s.row_cells = cols;
            const std::int32_t float_passed = kernel(s, pair, segments.data(), rows);
            s.sums = uncounted.data();
            s.tallied = false;
            kernel(s, pair, segments.data(), rows);
            s.sums = exactly.data();
            s.tallied = true;
            s.float_bound = -1;
            const std::int32_t double_passed = kernel(s, pair, segments.data(), rows);
            ASSERT_EQ(float_passed, double_passed) << kernel_isa_name(isa) << " case " << n;
            for (std::size_t i = 0; i < ground.size(); ++i) {
                ASSERT_EQ(counted[i], exactly[i])
                    << kernel_isa_name(isa) << " case " << n << " cell " << i << " z " << ground[i];
                ASSERT_EQ(uncounted[i], exactly[i])
                    << kernel_isa_name(isa) << " case " << n << " cell " << i;
                passing += exactly[i] > start[i];
                failing += exactly[i] == start[i];
            }
        }
    }
    EXPECT_GT(passing, 10000);
    EXPECT_GT(failing, 10000);
}

// Values the float range cannot carry leave the test to double.
TEST(FloatConeTest, LargeValuesKeepTheTestInDouble) {
    const double k = cone_cotangent(30);
    EXPECT_GE(float_cone_bound(1e6, 2000.0, k), 0.0f);
    EXPECT_GE(float_cone_bound(-1.0, 2000.0, k), 0.0f);  // nothing passes
    EXPECT_LT(float_cone_bound(1e31, 2000.0, k), 0.0f);
    EXPECT_LT(float_cone_bound(std::numeric_limits<double>::infinity(), 2000.0, k), 0.0f);
    EXPECT_LT(float_cone_bound(std::numeric_limits<double>::quiet_NaN(), 2000.0, k), 0.0f);
    EXPECT_LT(float_cone_bound(1e6, 1e31, k), 0.0f);
    EXPECT_LT(float_cone_bound(1e6, 2000.0, 1e31), 0.0f);
    EXPECT_LT(float_cone_bound(1e6, 2000.0, -k), 0.0f);
}

}  // namespace
}  // namespace velmora
