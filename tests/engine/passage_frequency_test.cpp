#include "engine/passage_frequency.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cone_fixture.h"
#include "engine/compute_cones.h"
#include "engine/cone_arithmetic.h"
#include "engine/find_source_border.h"
#include "forced_kernels.h"
#include "grids/markers.h"

// The passage frequency against closed forms worked out here from the
// geometry, against the reach-angle map and the energy of a run, and the fast
// engine against the reference bit for bit.

namespace velmora {
namespace {

using kind = slope_distribution::kind;
using testing::cone_case;

constexpr double degree = 3.14159265358979323846 / 180.0;
constexpr double two_g = 19.62312;  // as the run's velocity √(2g·drop) takes it

double normal_cdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

double share_at_or_below(double angle, const slope_distribution& d) {
    if (d.shape == kind::normal) return normal_cdf((angle - d.first) / d.second);
    if (angle >= d.second) return 1.0;
    if (angle < d.first) return 0.0;
    return (angle - d.first) / (d.second - d.first);
}

// Ground falling east and north from a high corner: every cell below the
// source at (0, 0), none lower than the header's zmin.
cone_case tilted_plane(std::int32_t rows, std::int32_t cols, double cell, double steepness = 1.0) {
    cone_case k(rows, cols, 0.0f, cell);
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c)
            k.dem(r, c) = static_cast<float>(400.0 - steepness * (0.45 * c + 0.3 * r) * cell);
    k.header.zmin = k.dem(rows - 1, cols - 1);
    k.header.zmax = 400;
    return k;
}

std::vector<value_grid> frequency_of(cone_case& k, const release_rates& rates,
                                     const frequency_parameters& p,
                                     engine_options::kind engine = engine_options::kind::reference,
                                     int threads = 1) {
    std::vector<value_grid> bands;
    silent_progress quiet;
    k.out_header = k.header;
    passage_frequency(k.dem, k.out_header, k.sources, rates, p, bands, quiet, {engine, threads});
    return bands;
}

frequency_parameters parameters_for(const cone_case& k, slope_distribution d,
                                    std::vector<double> energies = {}) {
    frequency_parameters p;
    p.cone = k.parameters;
    p.slopes = d;
    p.energies = std::move(energies);
    return p;
}

// The angle β_s between the source at (0, 0) and (r, c): its apex 0.1 mm
// above the ground, over the horizontal distance.
double pair_angle(const cone_case& k, std::int32_t r, std::int32_t c) {
    const double h = k.dem(0, 0) + 0.0001 - k.dem(r, c);
    const double d = std::hypot(c * k.header.dx, r * k.header.dy);
    return std::atan2(h, d) / degree;
}

TEST(PassageFrequency, OneSourceOverAPlaneIsTheRateTimesTheShareOfSlopesBelowEachCellsAngle) {
    struct row {
        slope_distribution d;
        double rate;
        double floor;  // the lowest slope followed: four deviations below the mean
    };
    const row rows[] = {
        {{kind::normal, 24.0, 2.5}, 0.02, 14.0},   // every cell of the plane
        {{kind::normal, 30.0, 1.0}, 3.0, 26.0},    // the cells below the floor count 0
        {{kind::uniform, 20.0, 27.0}, 0.5, 20.0},  // the range's lowest slope
        {{kind::normal, 6.0, 2.0}, 1.0, 1.0},      // never below 1°
    };
    for (const row& t : rows) {
        cone_case k = tilted_plane(30, 40, 5.0);
        k.add_source(0, 0);
        const auto bands = frequency_of(k, {t.rate}, parameters_for(k, t.d));
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_EQ(frequency_floor(t.d), t.floor);
        const double floor = t.floor;
        int below_floor = 0;
        for (std::int32_t r = 0; r < 30; ++r) {
            for (std::int32_t c = 0; c < 40; ++c) {
                const double angle = pair_angle(k, r, c);
                const double expected =
                    angle < floor ? 0.0 : t.rate * share_at_or_below(angle, t.d);
                below_floor += angle < floor;
                EXPECT_NEAR(bands[0](r, c), expected, 2e-7 * t.rate)
                    << "cell " << r << "," << c << " angle " << angle;
            }
        }
        EXPECT_EQ(k.out_header.zmin, empty_marker);
        EXPECT_EQ(k.out_header.zmax, static_cast<float>(t.rate));  // the source's own cell
        if (t.d.first == 30.0) {
            EXPECT_GT(below_floor, 100);
        }
    }
}

TEST(PassageFrequency, EnergyBandsBoundTheSlopeByTheEnergyLine) {
    // The wide distribution gives weight to slopes near 0°: a block that
    // cannot reach the energy at any slope must count nothing there either.
    for (const slope_distribution d : {slope_distribution{kind::normal, 27.0, 3.0},
                                       slope_distribution{kind::normal, 12.0, 6.0}}) {
        cone_case k = tilted_plane(25, 25, 5.0);
        k.parameters.mean_block_mass = 2500;
        k.parameters.speed_factor = 0.8;
        k.add_source(0, 0);
        const std::vector<double> energies{30.0, 300.0, 3000.0};
        const auto bands = frequency_of(k, {0.1}, parameters_for(k, d, energies));
        ASSERT_EQ(bands.size(), 4u);
        const double floor = frequency_floor(d);
        int weakened = 0;
        int out_of_reach = 0;
        for (std::int32_t r = 0; r < 25; ++r) {
            for (std::int32_t c = 0; c < 25; ++c) {
                const double angle = pair_angle(k, r, c);
                const double h = k.dem(0, 0) + 0.0001 - k.dem(r, c);
                const double dist = std::hypot(c * 5.0, r * 5.0);
                for (std::size_t e = 0; e < energies.size(); ++e) {
                    // ½·m·(sf·v)² = E, v² = 2g·(h − d·tan β): the drop the block needs.
                    const double needed = 2.0 * energies[e] * 1000.0 / (2500.0 * 0.64 * two_g);
                    double expected = 0;
                    if (angle >= floor && h > needed) {
                        const double bound = std::atan2(h - needed, dist) / degree;
                        expected = 0.1 * share_at_or_below(std::min(angle, bound), d);
                        weakened += bound < angle;
                    } else {
                        out_of_reach += angle >= floor;
                    }
                    EXPECT_NEAR(bands[e + 1](r, c), expected, 2e-8)
                        << "mean " << d.first << " cell " << r << "," << c << " threshold "
                        << energies[e];
                }
            }
        }
        EXPECT_GT(weakened, 100);
        EXPECT_GT(out_of_reach, 10);
    }
}

// With every block at one slope the band of E_k holds the rate exactly where
// a maximum-energy run at that slope finds at least E_k.
TEST(PassageFrequency, BandsAtOneSlopeAreTheCellsWhereTheRunsEnergyReachesTheThreshold) {
    cone_case k = tilted_plane(40, 40, 4.0, 2.0);
    k.parameters.mean_block_mass = 1200;
    k.parameters.speed_factor = 1.3;
    k.parameters.method = 2;
    k.parameters.cone_angle = 31;
    k.add_source(2, 3);
    const coded_grid run = k.run();
    const std::vector<double> energies{50.0, 400.0, 1500.0};
    const auto bands = frequency_of(k, {1.0}, parameters_for(k, {kind::uniform, 31, 31}, energies));
    int counted = 0;
    for (std::int32_t r = 0; r < 40; ++r) {
        for (std::int32_t c = 0; c < 40; ++c) {
            const float energy = run.values(r, c);
            EXPECT_EQ(bands[0](r, c), energy >= 0 ? 1.0f : 0.0f) << r << "," << c;
            for (std::size_t e = 0; e < energies.size(); ++e) {
                const bool strong = energy >= energies[e];
                counted += strong;
                EXPECT_EQ(bands[e + 1](r, c), strong ? 1.0f : 0.0f)
                    << r << "," << c << " energy " << energy << " threshold " << energies[e];
            }
        }
    }
    EXPECT_GT(counted, 200);
}

TEST(PassageFrequency, SourcesAddWithTheirOwnRates) {
    const slope_distribution d{kind::normal, 26.0, 3.0};
    cone_case a = tilted_plane(20, 30, 5.0);
    a.add_source(0, 0);
    cone_case b = tilted_plane(20, 30, 5.0);
    b.add_source(3, 7);
    cone_case both = tilted_plane(20, 30, 5.0);
    both.add_source(0, 0);
    both.add_source(3, 7);
    value_grid rates(20, 30, 0.0f);
    rates(0, 0) = 2.0f;
    rates(3, 7) = 0.25f;
    rates(5, 5) = 9.0f;  // not a source: no blocks
    const std::vector<double> energies{100.0};
    const auto fa = frequency_of(a, {1.0}, parameters_for(a, d, energies));
    const auto fb = frequency_of(b, {1.0}, parameters_for(b, d, energies));
    const auto fab =
        frequency_of(both, release_rates{0.0, &rates}, parameters_for(both, d, energies));
    for (std::size_t e = 0; e < 2; ++e)
        for (std::int32_t r = 0; r < 20; ++r)
            for (std::int32_t c = 0; c < 30; ++c)
                EXPECT_NEAR(fab[e](r, c), 2.0 * fa[e](r, c) + 0.25 * fb[e](r, c), 1e-6)
                    << "band " << e << " cell " << r << "," << c;
}

// Random ground with holes, sources of every code, a rate per source cell.
struct drawn_ground {
    cone_case k;
    value_grid rates;
};

drawn_ground draw_ground(std::mt19937& random, int index) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Now and then a wide strip of ground: rows of more than 256 cells.
    const bool wide = index % 8 == 5;
    const std::int32_t rows = 3 + static_cast<std::int32_t>(unit(random) * (wide ? 8 : 45));
    const std::int32_t cols =
        (wide ? 260 : 2) + static_cast<std::int32_t>(unit(random) * (wide ? 300 : 35));
    const double cell = index % 3 == 0 ? 2.0 : 5.0;
    drawn_ground g{cone_case(rows, cols, 0.0f, cell), value_grid(rows, cols, 0.0f)};
    cone_case& k = g.k;
    if (index % 4 == 1) k.header.dy = cell * 1.5;
    const double tilt = unit(random) * 6.283;
    const double gradient = 0.3 + 1.5 * unit(random);
    // A base below the header's zmin of 0 now and then: the window then bites.
    const double base = index % 5 == 0 ? -40.0 * unit(random) : 300.0 * unit(random);
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            const double x = c * k.header.dx;
            const double y = r * k.header.dy;
            const double bumps = 8.0 * std::sin(0.21 * c + index) * std::cos(0.17 * r);
            k.dem(r, c) = static_cast<float>(
                base + 200 + gradient * (x * std::cos(tilt) + y * std::sin(tilt)) + bumps);
            if (unit(random) < 0.04) k.dem(r, c) = static_cast<float>(k.header.nodata);
            if (unit(random) < 0.2) {
                k.add_source(r, c, static_cast<std::int32_t>(unit(random) * 361));
                g.rates(r, c) = static_cast<float>(unit(random) < 0.1 ? 0.0 : 0.01 + unit(random));
            }
        }
    }
    k.parameters.angle_option = index % 3;
    k.parameters.direction_angle = 360 * unit(random);
    k.parameters.range_direction = 10 + 80 * unit(random);
    k.parameters.line_of_sight = index % 2 == 1;
    k.parameters.sight_tolerance = index % 4 == 3 ? 1.5 : 0.0;
    k.parameters.mean_block_mass = 500 + 3000 * unit(random);
    k.parameters.speed_factor = 0.5 + unit(random);
    return g;
}

slope_distribution drawn_slopes(std::mt19937& random, int index) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (index % 2 == 0) return {kind::normal, 20 + 20 * unit(random), 0.5 + 4 * unit(random)};
    const double a = 15 + 20 * unit(random);
    return {kind::uniform, a, a + 10 * unit(random)};
}

// With one source the frequency is the rate times the share of slopes below
// the reach angle the angle map records, with its direction limits, line of
// sight and window: the same pairs, the same h and d.
TEST(PassageFrequency, OneSourceFollowsTheReachAngleMap) {
    std::mt19937 random(11);
    for (int index = 0; index < 24; ++index) {
        drawn_ground g = draw_ground(random, index);
        cone_case& k = g.k;
        const slope_distribution d = drawn_slopes(random, index);
        // Keep one source: the first one in row-major order.
        bool kept = false;
        for (std::int32_t r = 0; r < k.header.nrows; ++r)
            for (std::int32_t c = 0; c < k.header.ncols; ++c)
                if (k.sources.codes(r, c) >= 0) {
                    if (kept || is_nodata_cell(k.dem(r, c), k.header.nodata))
                        k.sources.codes(r, c) = -1;
                    kept = true;
                }
        k.parameters.method = 5;
        k.parameters.cone_angle = frequency_floor(d);
        const coded_grid angles = k.run();
        const auto bands = frequency_of(k, {0.7}, parameters_for(k, d));
        for (std::int32_t r = 0; r < k.header.nrows; ++r) {
            for (std::int32_t c = 0; c < k.header.ncols; ++c) {
                const float a = angles.values(r, c);
                const double expected = is_nodata_cell(k.dem(r, c), k.header.nodata) ? -1.0
                                        : a < 0                                      ? 0.0
                                                : 0.7 * share_at_or_below(a, d);
                EXPECT_NEAR(bands[0](r, c), expected, 2e-6)
                    << "case " << index << " cell " << r << "," << c << " angle " << a;
            }
        }
    }
}

TEST(PassageFrequency, FastEngineGivesTheReferenceBitsAtEveryThreadCount) {
    std::mt19937 random(5);
    for (int index = 0; index < 40; ++index) {
        drawn_ground g = draw_ground(random, index);
        cone_case& k = g.k;
        if (index % 6 == 4) {
            code_grid map;
            silent_progress quiet;
            find_source_border(k.sources.codes, map, k.header, 0, 1, -1, true, quiet);
        }
        const slope_distribution d = drawn_slopes(random, index);
        const frequency_parameters p = parameters_for(
            k, d, index % 3 == 0 ? std::vector<double>{} : std::vector<double>{20.0, 150.0});
        const release_rates rates =
            index % 2 == 0 ? release_rates{0.0, &g.rates} : release_rates{0.3, nullptr};
        const auto reference = frequency_of(k, rates, p);
        const grid_header reference_header = k.out_header;
        for (int threads : {1, 2, 3, 8}) {
            const auto fast = frequency_of(k, rates, p, engine_options::kind::fast, threads);
            ASSERT_EQ(fast.size(), reference.size());
            for (std::size_t b = 0; b < fast.size(); ++b) {
                ASSERT_EQ(fast[b].rows(), reference[b].rows());
                for (std::size_t i = 0; i < fast[b].size(); ++i)
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(fast[b].data()[i]),
                              std::bit_cast<std::uint32_t>(reference[b].data()[i]))
                        << "case " << index << " threads " << threads << " band " << b << " cell "
                        << i;
            }
            EXPECT_EQ(k.out_header.zmax, reference_header.zmax);
            EXPECT_EQ(k.out_header.zmin, reference_header.zmin);
        }
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A row lying wholly a few centimetres above the source, under its
// headroom: the cell test compares squares, so at a low slope the cone
// reaches such a cell as it would one as far below, and the fast engine must
// not pass the row over because its lowest ground stands above the apex. On
// the kernel's path (no limit), with a sector and with the sight test.
TEST(PassageFrequency, FastEngineFollowsCellsJustAboveTheApex) {
    for (int variant = 0; variant < 3; ++variant) {
        cone_case k(2, 3, 100.05f);
        k.dem(0, 0) = 100.0f;
        k.add_source(0, 0, 0);
        k.parameters.angle_option = variant == 1 ? 1 : 0;
        k.parameters.range_direction = 180;
        k.parameters.line_of_sight = variant == 2;
        const frequency_parameters p = parameters_for(k, {kind::normal, 5.0, 2.0}, {0.001});
        const auto reference = frequency_of(k, {1.0}, p);
        ASSERT_GT(reference[0](1, 0), 0.1f) << "variant " << variant;
        for (const char* isa : {"baseline", "avx2"}) {
            const testing::forced_kernels forced(isa);
            const auto fast = frequency_of(k, {1.0}, p, engine_options::kind::fast, 1);
            for (std::size_t b = 0; b < fast.size(); ++b)
                for (std::size_t i = 0; i < fast[b].size(); ++i)
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(fast[b].data()[i]),
                              std::bit_cast<std::uint32_t>(reference[b].data()[i]))
                        << "variant " << variant << " " << isa << " band " << b << " cell " << i;
        }
    }
}

// The fast engine's kernel (normal slopes, no direction limit, no sight
// test) on every instruction set of the machine, with energy bands whose
// bounds fall below the table (large drops near the sources) and ground
// below the header's zmin, where the window bites.
TEST(PassageFrequency, FastKernelGivesTheReferenceBitsOnEveryInstructionSet) {
    std::mt19937 random(17);
    for (int index = 0; index < 30; ++index) {
        drawn_ground g = draw_ground(random, index);
        cone_case& k = g.k;
        k.parameters.angle_option = 0;
        k.parameters.line_of_sight = false;
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const slope_distribution d{kind::normal, 15 + 30 * unit(random), 0.3 + 5 * unit(random)};
        const std::vector<double> energies =
            index % 3 == 0 ? std::vector<double>{}
                           : std::vector<double>{2.0, 40.0 * unit(random) + 5, 900.0};
        const frequency_parameters p = parameters_for(k, d, energies);
        const release_rates rates =
            index % 2 == 0 ? release_rates{0.0, &g.rates} : release_rates{0.3, nullptr};
        const auto reference = frequency_of(k, rates, p);
        for (const char* isa : {"baseline", "avx2", "avx512"}) {
            const testing::forced_kernels forced(isa);
            for (int threads : {1, 3}) {
                const auto fast = frequency_of(k, rates, p, engine_options::kind::fast, threads);
                ASSERT_EQ(fast.size(), reference.size());
                for (std::size_t b = 0; b < fast.size(); ++b)
                    for (std::size_t i = 0; i < fast[b].size(); ++i)
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(fast[b].data()[i]),
                                  std::bit_cast<std::uint32_t>(reference[b].data()[i]))
                            << "case " << index << " " << isa << " threads " << threads << " band "
                            << b << " cell " << i;
            }
        }
    }
}

// A display that asks to stop the `stop_at`-th time it may take input.
class stopped_display final : public progress_sink {
  public:
    explicit stopped_display(int at = 1) : stop_at(at) {}
    void show_progress(const std::string& text, int, bool) override {
        if (!text.empty()) ++rows_shown;
    }
    void end_progress() override {}
    void keep_alive() override {
        if (++kept_alive == stop_at) throw work_stopped{};
    }
    int stop_at;
    int rows_shown = 0;
    int kept_alive = 0;
};

TEST(PassageFrequency, FastEngineTakesAStopBeforeTheFirstSourceIsFollowed) {
    cone_case k = tilted_plane(40, 40, 5.0);
    k.add_source(0, 0);
    k.add_source(0, 1);
    const frequency_parameters p = parameters_for(k, {kind::normal, 30, 2}, {50.0});
    for (const int threads : {1, 4}) {
        stopped_display display;
        std::vector<value_grid> bands;
        grid_header header = k.header;
        EXPECT_THROW(passage_frequency(k.dem, header, k.sources, {1.0}, p, bands, display,
                                       {engine_options::kind::fast, threads}),
                     work_stopped)
            << threads << " threads";
        EXPECT_EQ(display.kept_alive, 1) << threads << " threads";
        EXPECT_EQ(display.rows_shown, 0) << threads << " threads";
    }
}

// One block of rows with two sources on one thread: the display may take
// input before the block and before each source, so a stop asked for at the
// third chance is taken before the block's rows are shown.
TEST(PassageFrequency, FastEngineTakesAStopBetweenTwoSourcesOfABlock) {
    cone_case k = tilted_plane(6, 30, 5.0);
    k.add_source(0, 0);
    k.add_source(1, 1);
    const frequency_parameters p = parameters_for(k, {kind::normal, 30, 2});
    stopped_display display(3);
    std::vector<value_grid> bands;
    grid_header header = k.header;
    EXPECT_THROW(passage_frequency(k.dem, header, k.sources, {1.0}, p, bands, display,
                                   {engine_options::kind::fast, 1}),
                 work_stopped);
    EXPECT_EQ(display.kept_alive, 3);
    EXPECT_EQ(display.rows_shown, 0);
}

}  // namespace
}  // namespace velmora
