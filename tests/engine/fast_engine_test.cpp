#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "cone_fixture.h"
#include "engine/compute_cones.h"
#include "engine/cone_arithmetic.h"
#include "engine/cone_parameters.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/fast/lowest_ground_pyramid.h"
#include "engine/fast/segment_kernels.h"
#include "engine/fast/source_reach.h"
#include "engine/find_source_border.h"
#include "forced_kernels.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

// The fast propagation against the reference, bit for bit: random ground and
// sources of many kinds, every mode, every angle option, border or all
// sources, one and several threads.

namespace velmora {
namespace {

struct progress_event {
    std::string text;
    int position;
    bool visible;
    bool operator==(const progress_event&) const = default;
};

class recorded_progress final : public progress_sink {
  public:
    void show_progress(const std::string& text, int position, bool visible) override {
        events.push_back({text, position, visible});
    }
    void end_progress() override { events.push_back({"<end>", 0, false}); }
    std::vector<progress_event> events;
};

enum class relief { plane, cone, fractal, cliffs };

// One randomly drawn ground, source grid and header.
struct drawn_case {
    grid_header header;
    value_grid dem;
    coded_grid sources;
    std::string name;
};

// Smooth random relief: octaves of bilinearly interpolated lattice noise [0, 1).
class lattice_noise {
  public:
    lattice_noise(std::mt19937& random, int size) : size_(size), values_(size * size) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float& v : values_) v = unit(random);
    }
    double at(double x, double y) const {
        const int i = static_cast<int>(std::floor(x));
        const int j = static_cast<int>(std::floor(y));
        const double fx = x - i;
        const double fy = y - j;
        const auto v = [&](int a, int b) {
            return values_[(((a % size_) + size_) % size_) * size_ +
                           (((b % size_) + size_) % size_)];
        };
        return (v(i, j) * (1 - fx) + v(i + 1, j) * fx) * (1 - fy) +
               (v(i, j + 1) * (1 - fx) + v(i + 1, j + 1) * fx) * fy;
    }

  private:
    int size_;
    std::vector<float> values_;
};

double fractal_height(const lattice_noise& noise, double x, double y) {
    double h = 0;
    double amplitude = 1;
    double scale = 1.0 / 16;
    for (int octave = 0; octave < 5; ++octave) {
        h += amplitude * noise.at(x * scale + octave * 7.3, y * scale + octave * 3.1);
        amplitude *= 0.5;
        scale *= 2;
    }
    return h / 1.9375;
}

// `wide`: rows of many level 0 strips.
drawn_case draw_case(std::mt19937& random, int index, bool wide = false) {
    std::uniform_int_distribution<int> pick(0, 1000000);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    drawn_case d;
    int rows = 2 + pick(random) % 90;
    int cols = 2 + pick(random) % 40;
    if (wide) {
        rows = 8 + pick(random) % 40;
        cols = 100 + pick(random) % 200;
    }
    if (index % 9 == 3) rows = 1;
    if (index % 9 == 5) cols = 1;
    if (index % 9 == 7) rows = 60 + pick(random) % 20;
    if (index % 12 == 10) {  // more levels of blocks, many bands
        rows = 200 + pick(random) % 100;
        cols = 1 + pick(random) % 12;
    }
    const double cells[] = {1.0, 2.5, 5.0, 10.0, 0.7};
    const double cell = cells[pick(random) % 5];
    const bool far_away = index % 2 == 0;  // Swiss map coordinates
    const double nodata = index % 3 == 0 ? -9999.0 : (index % 3 == 1 ? -1.0 : 1.70141e38);

    d.header.tag = "DSAA";
    d.header.ncols = cols;
    d.header.nrows = rows;
    d.header.xmin = far_away ? 2600000.0 + 0.5 * cell : -cell * pick(random);
    d.header.ymin = far_away ? 1200000.0 + 0.5 * cell : -cell * pick(random);
    d.header.xmax = d.header.xmin + (cols - 1) * cell;
    d.header.ymax = d.header.ymin + (rows - 1) * cell;
    d.header.zmin = 0;
    d.header.zmax = 360;
    d.header.dx = cell;
    d.header.dy = index % 4 == 1 ? cell * 1.5 : cell;
    d.header.nodata = nodata;
    d.header.file_name = "drawn.grd";

    const relief kind = static_cast<relief>(index % 4);
    const double base = index % 5 == 0 ? -60.0 * unit(random) : 1500.0 * unit(random);
    const double span = 5.0 + 300.0 * unit(random);
    const double tilt = unit(random) * 2 * M_PI;
    const double gradient = 0.2 + 2.0 * unit(random);
    const double cx = cols * unit(random);
    const double cy = rows * unit(random);
    const lattice_noise noise(random, 32);
    d.dem.resize(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double x = c * d.header.dx;
            const double y = r * d.header.dy;
            double z = 0;
            switch (kind) {
                case relief::plane:
                    z = gradient * (x * std::cos(tilt) + y * std::sin(tilt));
                    break;
                case relief::cone:
                    z = (gradient > 1.2 ? -1 : 1) * gradient *
                        std::hypot(x - cx * d.header.dx, y - cy * d.header.dy);
                    break;
                case relief::fractal:
                    z = span * fractal_height(noise, c, r);
                    break;
                case relief::cliffs:
                    z = span * fractal_height(noise, c, r) +
                        (fractal_height(noise, c + 100, r) > 0.5 ? 0.5 * span : 0.0);
                    break;
            }
            d.dem(r, c) = static_cast<float>(base + z);
        }
    }
    const double holes = index % 3 == 2 ? 0.0 : 0.08 * unit(random);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (unit(random) < holes) d.dem(r, c) = static_cast<float>(nodata);

    d.sources.ready = true;
    d.sources.codes.resize(rows, cols, -1);
    const double density = 0.05 + 0.6 * unit(random);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (unit(random) < density) d.sources.codes(r, c) = pick(random) % 361;
    d.name = "case " + std::to_string(index) + " (" + std::to_string(rows) + " x " +
             std::to_string(cols) + ", relief " + std::to_string(index % 4) + ")";
    return d;
}

// Keeps only the border cells of every source area, as a run does with
// use_all_values 0.
void keep_borders(drawn_case& d) {
    code_grid map;
    silent_progress quiet;
    constexpr std::int32_t interior = 0;
    constexpr std::int32_t border = 1;
    constexpr std::int32_t outside = -1;
    find_source_border(d.sources.codes, map, d.header, interior, border, outside, true, quiet);
}

// A result grid as a caller may hand it in: holding the previous run's cells.
coded_grid previous_result(const drawn_case& d) {
    coded_grid r;
    r.ready = false;
    r.codes.resize(3, 2, 77);
    r.values.resize(d.header.nrows, d.header.ncols, 5.5f);
    return r;
}

template <class T>
bool same_bits(const grid<T>& a, const grid<T>& b) {
    return a.rows() == b.rows() && a.cols() == b.cols() && a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

struct engine_run {
    coded_grid result;
    grid_header header;
    std::vector<progress_event> progress;
};

engine_run run_reference(const drawn_case& d, const cone_parameters& p) {
    engine_run run{previous_result(d), d.header, {}};
    recorded_progress progress;
    compute_cones_reference(d.dem, run.header, d.sources, run.result, p, progress);
    run.progress = progress.events;
    return run;
}

engine_run run_fast(const drawn_case& d, const cone_parameters& p, int threads,
                    cone_work_counts* counts = nullptr) {
    engine_run run{previous_result(d), d.header, {}};
    recorded_progress progress;
    compute_cones_fast(d.dem, run.header, d.sources, run.result, p, progress, threads, counts);
    run.progress = progress.events;
    return run;
}

void expect_same(const engine_run& fast, const engine_run& reference, const std::string& what) {
    EXPECT_EQ(fast.result.ready, reference.result.ready) << what;
    EXPECT_TRUE(same_bits(fast.result.codes, reference.result.codes)) << what;
    EXPECT_TRUE(same_bits(fast.result.values, reference.result.values)) << what;
    EXPECT_EQ(fast.header, reference.header) << what;
    EXPECT_TRUE(fast.progress == reference.progress) << what;
}

struct mode_choice {
    int method;
    int value_method;
};
constexpr mode_choice every_mode[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0},
                                      {2, 1}, {3, 1}, {4, 0}, {5, 0}};

cone_parameters draw_parameters(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    cone_parameters p;
    const double slopes[] = {33.0, 20.0, 45.0, 1.0, 89.0, 60.0};
    p.cone_angle = unit(random) < 0.5 ? slopes[random() % 6] : 10.0 + 60.0 * unit(random);
    p.direction_angle = std::floor(360.0 * unit(random));
    p.range_direction = unit(random) < 0.2 ? 0.0 : 90.0 * unit(random);
    p.speed_factor = 0.5 + unit(random);
    p.mean_block_mass = 100.0 + 3000.0 * unit(random);
    return p;
}

void expect_random_ground_matches(const std::string& kernels) {
    std::mt19937 random(20260814);
    const int thread_counts[] = {1, 3, 0};
    for (int index = 0; index < 30; ++index) {
        drawn_case d = draw_case(random, index);
        if (index % 2 == 1) keep_borders(d);
        cone_parameters p = draw_parameters(random);
        for (const mode_choice mode : every_mode) {
            for (int angle_option = 0; angle_option <= 2; ++angle_option) {
                p.method = mode.method;
                p.value_method = mode.value_method;
                p.angle_option = angle_option;
                const engine_run reference = run_reference(d, p);
                for (const int threads : thread_counts) {
                    const std::string what =
                        d.name + ", method " + std::to_string(mode.method) + "/" +
                        std::to_string(mode.value_method) + ", angle option " +
                        std::to_string(angle_option) + ", cone " + std::to_string(p.cone_angle) +
                        ", " + std::to_string(threads) + " threads, " + kernels + " kernels";
                    expect_same(run_fast(d, p, threads), reference, what);
                }
            }
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(FastEngine, MatchesTheReferenceBitForBitOnRandomGround) {
    expect_random_ground_matches("default");
}

using testing::forced_kernels;

TEST(FastEngine, MatchesTheReferenceWithEveryInstructionSetOfTheMachine) {
    for (const kernel_isa isa : {kernel_isa::baseline, kernel_isa::avx2, kernel_isa::avx512}) {
        if (!kernel_isa_supported(isa)) continue;
        const forced_kernels forced(kernel_isa_name(isa));
        ASSERT_EQ(chosen_kernel_isa(), isa);
        expect_random_ground_matches(kernel_isa_name(isa));
        if (HasFailure()) return;
    }
}

TEST(FastEngine, AForcedInstructionSetTheMachineLacksFallsBackToTheWidestItHas) {
    const forced_kernels forced("no such set");
    const kernel_isa chosen = chosen_kernel_isa();
    EXPECT_TRUE(kernel_isa_supported(chosen));
    if (kernel_isa_supported(kernel_isa::avx2)) {
        EXPECT_NE(chosen, kernel_isa::baseline);
    }
}

// Wide rows, some crossed by walls far above every source, a whole strip
// wide or not and on or off the strips' edges: the cells a cone reaches on
// either side of a wall, at the ends of its chords and next to the edges of
// its window are tested once each, in every mode of the fused kernels, with
// and without a direction limit.
TEST(FastEngine, MatchesTheReferenceOnWideRowsCrossedByWalls) {
    std::mt19937 random(3131);
    std::uniform_int_distribution<int> pick(0, 1000000);
    const int thread_counts[] = {1, 3, 0};
    struct walls {
        int period;  // columns from one wall to the next, 0: none
        int width;
        int offset;
    };
    const walls kinds[] = {{0, 0, 0}, {64, 32, 32}, {64, 32, 16}, {96, 40, 5}, {48, 1, 31}};
    for (int index = 0; index < 10; ++index) {
        drawn_case d = draw_case(random, index, true);
        const walls w = kinds[index % 5];
        for (int r = 0; r < d.header.nrows; ++r)
            for (int c = 0; c < d.header.ncols; ++c)
                if (w.period > 0 && (c + w.offset) % w.period < w.width) d.dem(r, c) = 9000.0f;
        cone_parameters p = draw_parameters(random);
        p.cone_angle = 10.0 + pick(random) % 40;
        p.angle_option = index % 3;
        for (const mode_choice mode : every_mode) {
            p.method = mode.method;
            p.value_method = mode.value_method;
            const engine_run reference = run_reference(d, p);
            for (const kernel_isa isa :
                 {kernel_isa::baseline, kernel_isa::avx2, kernel_isa::avx512}) {
                if (!kernel_isa_supported(isa)) continue;
                const forced_kernels forced(kernel_isa_name(isa));
                for (const int threads : thread_counts) {
                    expect_same(run_fast(d, p, threads), reference,
                                d.name + ", walls " + std::to_string(index % 5) +
                                    ", angle option " + std::to_string(p.angle_option) +
                                    ", method " + std::to_string(mode.method) + "/" +
                                    std::to_string(mode.value_method) + ", " +
                                    std::to_string(threads) + " threads, " + kernel_isa_name(isa));
                }
            }
        }
        if (HasFailure()) return;
    }
}

// The reach-angle map where the floor lies within the ground (a header's
// zmin above the lowest cells): the search window lowers the steepness of
// pairs whose target lies more than the source's rise below its apex, and
// the sources just above the floor have little rise. Every segment must go
// to the kernel that knows the window exactly when the window may bite.
TEST(FastEngine, MatchesTheReferenceInTheReachAngleMapWithTheFloorWithinTheGround) {
    std::mt19937 random(808);
    for (int index = 0; index < 12; ++index) {
        drawn_case d = draw_case(random, index, index % 2 == 0);
        std::vector<float> heights;
        for (std::size_t i = 0; i < d.dem.size(); ++i) {
            const float z = d.dem.data()[i];
            if (!is_nodata_cell(z, d.header.nodata)) heights.push_back(z);
        }
        if (heights.empty()) continue;
        std::sort(heights.begin(), heights.end());
        // The floor at a tenth, a third, a half or nine tenths of the ground.
        const double shares[] = {0.1, 0.33, 0.5, 0.9};
        d.header.zmin = heights[static_cast<std::size_t>(shares[index % 4] * (heights.size() - 1))];
        cone_parameters p = draw_parameters(random);
        p.method = 5;
        p.angle_option = index % 3;
        const engine_run reference = run_reference(d, p);
        for (const kernel_isa isa : {kernel_isa::baseline, kernel_isa::avx2, kernel_isa::avx512}) {
            if (!kernel_isa_supported(isa)) continue;
            const forced_kernels forced(kernel_isa_name(isa));
            for (const int threads : {1, 3, 0}) {
                expect_same(run_fast(d, p, threads), reference,
                            d.name + ", floor at " + std::to_string(d.header.zmin) + ", " +
                                std::to_string(threads) + " threads, " + kernel_isa_name(isa));
            }
        }
        if (HasFailure()) return;
    }
}

// A sector of zero width whose limit rounds above 1: no bearing passes but
// the source's own cell, which the kernels with the direction test keep as
// the reference does.
TEST(FastEngine, ASectorOfZeroWidthKeepsTheSourcesOwnCell) {
    std::mt19937 random(61);
    drawn_case d = draw_case(random, 2, true);  // fractal relief without holes
    cone_parameters p = draw_parameters(random);
    p.angle_option = 1;
    p.range_direction = 0;
    int above_one = 0;
    for (int azimuth = 0; azimuth < 360 && above_one < 3; ++azimuth) {
        direction_sector sector;
        sector.theta = azimuth_to_angle(static_cast<float>(azimuth));
        set_direction(sector);
        set_sector_limit(sector);
        if (!(sector.limit > 1.0)) continue;
        ++above_one;
        p.direction_angle = azimuth;
        for (const mode_choice mode : every_mode) {
            p.method = mode.method;
            p.value_method = mode.value_method;
            const engine_run reference = run_reference(d, p);
            for (const int threads : {1, 3}) {
                expect_same(run_fast(d, p, threads), reference,
                            "azimuth " + std::to_string(azimuth) + ", method " +
                                std::to_string(mode.method) + "/" +
                                std::to_string(mode.value_method) + ", " + std::to_string(threads) +
                                " threads");
            }
        }
    }
    EXPECT_EQ(above_one, 3);
}

// The maxima are taken with the highest sources first: on ground mirrored
// about a column and repeated every few rows, many sources of equal height
// give a cell equal values, and the maxima, the means and the counts stay
// those of the reference's order.
TEST(FastEngine, MatchesTheReferenceWhereSourcesOfEqualHeightTie) {
    drawn_case d;
    const int rows = 40;
    const int cols = 151;
    d.header.tag = "DSAA";
    d.header.ncols = cols;
    d.header.nrows = rows;
    d.header.dx = d.header.dy = 5.0;
    d.header.xmin = 2600000.0;
    d.header.ymin = 1200000.0;
    d.header.xmax = d.header.xmin + (cols - 1) * 5.0;
    d.header.ymax = d.header.ymin + (rows - 1) * 5.0;
    d.header.zmin = 1000;
    d.header.zmax = 1600;
    d.header.nodata = -9999.0;
    d.dem.resize(rows, cols);
    d.sources.ready = true;
    d.sources.codes.resize(rows, cols, -1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int across = std::abs(c - cols / 2);
            d.dem(r, c) = static_cast<float>(1000 + 4 * across + 8 * (r % 4));
            if (across > 40 && (r + across) % 3 == 0) d.sources.codes(r, c) = (r * 7 + c) % 361;
        }
    }
    d.name = "mirrored valley";
    cone_parameters p;
    p.cone_angle = 30;
    p.speed_factor = 1;
    p.mean_block_mass = 500;
    for (const mode_choice mode : every_mode) {
        for (int angle_option = 0; angle_option <= 2; ++angle_option) {
            p.method = mode.method;
            p.value_method = mode.value_method;
            p.angle_option = angle_option;
            const engine_run reference = run_reference(d, p);
            for (const int threads : {1, 3, 0}) {
                expect_same(run_fast(d, p, threads), reference,
                            "method " + std::to_string(mode.method) + "/" +
                                std::to_string(mode.value_method) + ", angle option " +
                                std::to_string(angle_option) + ", " + std::to_string(threads) +
                                " threads");
            }
        }
    }
}

// Ground far below the floor, cells at ±infinity or not a number: the
// bounds of the fast engine must neither cut off what the reference reaches
// nor reach what its window leaves out.
TEST(FastEngine, MatchesTheReferenceOnDeepHolesAndOddElevations) {
    std::mt19937 random(7);
    for (int index = 0; index < 8; ++index) {
        drawn_case d = draw_case(random, 4 * index + 2);  // fractal relief
        const int rows = d.header.nrows;
        const int cols = d.header.ncols;
        std::uniform_int_distribution<int> row(0, rows - 1);
        std::uniform_int_distribution<int> col(0, cols - 1);
        for (int n = 0; n < 4; ++n) d.dem(row(random), col(random)) = -5000.0f;
        if (index % 2 == 1) {
            d.dem(row(random), col(random)) = std::numeric_limits<float>::quiet_NaN();
            d.dem(row(random), col(random)) = std::numeric_limits<float>::infinity();
            d.dem(row(random), col(random)) = -std::numeric_limits<float>::infinity();
            d.dem(row(random), col(random)) = 1e30f;
        }
        cone_parameters p = draw_parameters(random);
        for (const mode_choice mode : every_mode) {
            p.method = mode.method;
            p.value_method = mode.value_method;
            p.angle_option = index % 3;
            const engine_run reference = run_reference(d, p);
            for (const int threads : {1, 64}) {
                expect_same(run_fast(d, p, threads), reference,
                            d.name + ", method " + std::to_string(mode.method) + "/" +
                                std::to_string(mode.value_method) + ", " + std::to_string(threads) +
                                " threads");
            }
        }
    }
}

// Every source reaches the very same cells in every band; counting the
// tests changes nothing, and no pair under a cone goes untested.
TEST(FastEngine, CountsItsCellTestsWithoutChangingTheResult) {
    std::mt19937 random(99);
    for (int index = 0; index < 6; ++index) {
        const drawn_case d = draw_case(random, index);
        cone_parameters p = draw_parameters(random);
        p.method = 1;
        p.angle_option = 0;
        const engine_run reference = run_reference(d, p);
        for (const int threads : {1, 5}) {
            cone_work_counts counts;
            expect_same(run_fast(d, p, threads, &counts), reference, d.name);
            std::uint64_t contributions = 0;
            for (std::size_t i = 0; i < reference.result.codes.size(); ++i) {
                const std::int32_t code = reference.result.codes.data()[i];
                if (code > 0) contributions += static_cast<std::uint64_t>(code);
            }
            EXPECT_EQ(counts.cells_under_cone, contributions) << d.name;
            EXPECT_GE(counts.cells_tested, counts.cells_under_cone) << d.name;
        }
    }
}

// Cells on the very edge of a cone, a few units in the last place inside or
// outside, at every distance, elevation and slope: whenever the cell tests
// pass, the bounds by which blocks are passed over must keep the cell.
TEST(FastEngine, BlockBoundsKeepEveryCellThatPasses) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> offset(-3000, 3000);
    int passed = 0;
    for (int n = 0; n < 200000; ++n) {
        const double cell = std::ldexp(0.5 + unit(random), static_cast<int>(random() % 8) - 2);
        const double dy_cell = unit(random) < 0.5 ? cell : cell * (0.5 + unit(random));
        const double k = cone_cotangent(0.5 + 89.0 * unit(random));
        const float z = static_cast<float>((unit(random) - 0.2) * std::pow(10.0, random() % 5));
        const std::int32_t gx = n % 7 == 0 ? 0 : offset(random) >> (random() % 12);
        const std::int32_t gy = n % 5 == 0 ? 0 : offset(random) >> (random() % 12);
        cone_pair p;
        p.k = k;
        p.zs = z + source_lift;
        p.delta_x = cell_offset(gx, 0, cell);
        p.delta_y = cell_offset(gy, 0, dy_cell);
        // The elevation where the cone surface lies over the cell, or just
        // above the source when the cell is next to it.
        const double d = std::sqrt(p.delta_x * p.delta_x + p.delta_y * p.delta_y);
        const double edge = n % 3 == 0 ? p.zs + d / k : p.zs - d / k;
        float zt = static_cast<float>(edge);
        for (int steps = static_cast<int>(random() % 9) - 4; steps != 0;
             steps += steps > 0 ? -1 : 1)
            zt = std::nextafter(zt, steps > 0 ? INFINITY : -INFINITY);
        p.zt = zt;
        if (!below_source_headroom(z, zt) || !(reach_margin(p) < 0)) continue;
        ++passed;
        const source_reach reach(z, k);
        const float lowest = unit(random) < 0.5 ? zt : zt - static_cast<float>(10 * unit(random));
        const double squared = reach.squared_reach(lowest);
        const std::string what = "z " + std::to_string(z) + " zt " + std::to_string(zt) + " at " +
                                 std::to_string(gx) + ", " + std::to_string(gy);
        ASSERT_TRUE(
            within_reach(nearest_squared_distance(0, 0, gy, gy, gx, gx, cell, dy_cell), squared))
            << what;
        ASSERT_GE(cells_within_reach(squared, cell, 1 << 30), std::abs(gx)) << what;
        ASSERT_GE(cells_within_reach(squared, dy_cell, 1 << 30), std::abs(gy)) << what;
        ASSERT_GE(cells_within_reach(squared_reach_along_row(squared, p.delta_y), cell, 1 << 30),
                  std::abs(gx))
            << what;
    }
    EXPECT_GT(passed, 20000);
}

// Every block holds the lowest of its cells that a cone may reach.
TEST(FastEngine, BlockMinimaAreThoseOfTheirCells) {
    std::mt19937 random(5);
    for (int index = 0; index < 6; ++index) {
        const drawn_case d = draw_case(random, index * 5 + 1);
        lowest_ground_pyramid ground;
        ground.build(d.dem, d.header.nrows, d.header.ncols, d.header.nodata, 3);
        ASSERT_GE(ground.levels(), 2);
        EXPECT_EQ(ground.at(ground.levels() - 1).rows, 1);
        for (std::int32_t l = 0; l < ground.levels(); ++l) {
            const auto& blocks = ground.at(l);
            for (std::int32_t i = 0; i < blocks.rows; ++i) {
                for (std::int32_t j = 0; j < blocks.cols; ++j) {
                    float lowest = INFINITY;
                    for (int r = i << blocks.row_shift;
                         r < std::min(d.header.nrows, (i + 1) << blocks.row_shift); ++r)
                        for (int c = j << blocks.col_shift;
                             c < std::min(d.header.ncols, (j + 1) << blocks.col_shift); ++c)
                            if (may_lie_under_a_cone(d.dem(r, c), d.header.nodata))
                                lowest = std::min(lowest, d.dem(r, c));
                    ASSERT_EQ(blocks.at(i, j), lowest) << d.name << ", level " << l;
                }
            }
        }
        EXPECT_EQ(ground.lowest_overall(), ground.at(ground.levels() - 1).at(0, 0));
    }
}

// A display that fails when it is shown for the fail_at-th time.
class failing_display final : public progress_sink {
  public:
    explicit failing_display(int fail_at) : fail_at_(fail_at) {}
    void show_progress(const std::string&, int, bool) override {
        if (++shown == fail_at_) throw std::runtime_error("display gone");
    }
    void end_progress() override {}
    int shown = 0;

  private:
    int fail_at_;
};

// A display that fails part way: the failure reaches the caller and no
// worker thread is left behind.
TEST(FastEngine, APassLeftByAThrowingDisplayLeavesNoThreadBehind) {
    std::mt19937 random(11);
    const drawn_case d = draw_case(random, 7);
    cone_parameters p = draw_parameters(random);
    p.method = 1;
    for (const int threads : {1, 4}) {
        failing_display display(5);
        grid_header header = d.header;
        coded_grid result;
        EXPECT_THROW(
            compute_cones_fast(d.dem, header, d.sources, result, p, display, threads, nullptr),
            std::runtime_error);
        EXPECT_EQ(display.shown, 5);
    }
}

// The same while the result rows are being finished, a few rows after the
// pass over the sources: the header is left as it was.
TEST(FastEngine, AResultPassLeftByAThrowingDisplayLeavesNoThreadBehind) {
    std::mt19937 random(11);
    const drawn_case d = draw_case(random, 7);
    cone_parameters p = draw_parameters(random);
    for (const int method : {1, 4}) {
        p.method = method;
        for (const int threads : {1, 4, 64}) {
            const int fail_at = d.header.nrows + 1 + 20;
            failing_display display(fail_at);
            grid_header header = d.header;
            coded_grid result;
            EXPECT_THROW(
                compute_cones_fast(d.dem, header, d.sources, result, p, display, threads, nullptr),
                std::runtime_error);
            EXPECT_EQ(display.shown, fail_at);
            EXPECT_EQ(header, d.header);
        }
    }
}

// A display asked to stop as the work starts: it takes the request before
// any row is done (on a few cores a row may be tens of seconds away) — on
// one thread before the first source is followed, on more as the pass
// starts — and the stop reaches the caller with no thread left behind.
class stopped_display final : public progress_sink {
  public:
    void show_progress(const std::string& text, int, bool) override {
        if (!text.empty()) ++rows_shown;
    }
    void end_progress() override {}
    void keep_alive() override {
        ++kept_alive;
        throw work_stopped{};
    }
    int rows_shown = 0;
    int kept_alive = 0;
};

TEST(FastEngine, AStopIsTakenBetweenSourcesBeforeTheirRowIsDone) {
    // A source on every cell of a steep slope under a flat cone.
    std::mt19937 random(5);
    drawn_case d = draw_case(random, 10);
    for (int r = 0; r < d.header.nrows; ++r)
        for (int c = 0; c < d.header.ncols; ++c) {
            d.dem(r, c) = static_cast<float>(3000.0 - 2.0 * r * d.header.dy);
            d.sources.codes(r, c) = 0;
        }
    cone_parameters p;
    p.cone_angle = 20.0;
    p.method = 3;
    for (const int threads : {1, 4}) {
        stopped_display display;
        grid_header header = d.header;
        coded_grid result;
        EXPECT_THROW(
            compute_cones_fast(d.dem, header, d.sources, result, p, display, threads, nullptr),
            work_stopped)
            << threads << " threads";
        EXPECT_EQ(display.kept_alive, 1);
        EXPECT_EQ(display.rows_shown, 0) << threads << " threads";
        EXPECT_EQ(header, d.header);
    }
}

// A display that asks to stop the n-th time it is kept alive.
class stopped_later_display final : public progress_sink {
  public:
    explicit stopped_later_display(int n) : n_(n) {}
    void show_progress(const std::string&, int, bool) override {}
    void end_progress() override {}
    void keep_alive() override {
        if (++kept_alive == n_) throw work_stopped{};
    }
    int kept_alive = 0;

  private:
    int n_;
};

// With the line of sight the threads share each source's answers, and one
// may wait for another's: a stop asked between the caller's sources still
// reaches the caller with no thread left waiting, in the modes that share
// them and in the reach mode, which does not. A source on every cell of a
// rough slope, 96 rows: three groups of target rows over six chunks.
TEST(FastEngine, AStopWithTheLineOfSightLeavesNoThreadWaiting) {
    drawn_case d;
    d.header = testing::square_header(96, 40, 10.0);
    d.dem.resize(96, 40);
    d.sources.ready = true;
    d.sources.codes.resize(96, 40, 0);
    for (int r = 0; r < 96; ++r)
        for (int c = 0; c < 40; ++c)
            d.dem(r, c) = static_cast<float>(3000.0 - 8.0 * r +
                                             30.0 * std::sin(0.7 * c) * std::cos(0.45 * r));
    cone_parameters p;
    p.cone_angle = 20.0;
    p.line_of_sight = true;
    for (const int method : {0, 1, 3}) {
        p.method = method;
        for (const int stop_at : {2, 40}) {
            stopped_later_display display(stop_at);
            grid_header header = d.header;
            coded_grid result;
            EXPECT_THROW(
                compute_cones_fast(d.dem, header, d.sources, result, p, display, 4, nullptr),
                work_stopped)
                << "method " << method;
            EXPECT_EQ(display.kept_alive, stop_at);
            EXPECT_EQ(header, d.header);
        }
    }
}

TEST(FastEngine, IsWhatComputeConesRunsByDefault) {
    std::mt19937 random(3);
    const drawn_case d = draw_case(random, 2);
    cone_parameters p = draw_parameters(random);
    p.method = 3;
    const engine_run reference = run_reference(d, p);
    engine_run run{previous_result(d), d.header, {}};
    recorded_progress progress;
    const engine_options defaults;
    EXPECT_EQ(defaults.engine, engine_options::kind::fast);
    EXPECT_EQ(defaults.threads, 0);
    compute_cones(d.dem, run.header, d.sources, run.result, p, progress, defaults);
    run.progress = progress.events;
    expect_same(run, reference, d.name);
}

// With the line-of-sight test, on the same kinds of ground: the fast walk
// and its remembered blockers decide every pair as the reference does.
TEST(FastEngine, MatchesTheReferenceWithTheLineOfSight) {
    std::mt19937 random(1771);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int index = 0; index < 16; ++index) {
        drawn_case d = draw_case(random, index);
        if (index % 2 == 1) keep_borders(d);
        cone_parameters p = draw_parameters(random);
        p.line_of_sight = true;
        p.sight_tolerance = index % 3 == 0 ? 0.0 : 30.0 * unit(random);
        for (const mode_choice mode : every_mode) {
            p.method = mode.method;
            p.value_method = mode.value_method;
            p.angle_option = index % 3;
            const engine_run reference = run_reference(d, p);
            for (const int threads : {1, 3, 0}) {
                expect_same(run_fast(d, p, threads), reference,
                            d.name + ", method " + std::to_string(mode.method) + "/" +
                                std::to_string(mode.value_method) + ", tolerance " +
                                std::to_string(p.sight_tolerance) + ", " + std::to_string(threads) +
                                " threads");
            }
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace velmora
