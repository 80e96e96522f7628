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
    const double zs = e.z + source_lift;
    e.ground.resize(static_cast<std::size_t>(cols));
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
        e.ground[static_cast<std::size_t>(q)] = zt;
    }
    return e;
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
