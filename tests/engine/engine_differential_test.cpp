/*
 * Draws random grounds, cones and release rates from a seeded generator and holds each fast result
 * against the reference result for the same input. Both tests follow one path: draw_ground, then
 * draw_cone, one reference run, then the fast engine for each instruction set and thread count.
 * All draws come from one generator, so their order is part of a case, and adding or moving a draw
 * changes every case after it. When a frequency differs, first_differing_source repeats the run
 * source by source to narrow the failure down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/compute_cones.h"
#include "engine/cone_parameters.h"
#include "engine/empty_dem_cells.h"
#include "engine/engine_options.h"
#include "engine/passage_frequency.h"
#include "engine/slope_distribution.h"
#include "forced_kernels.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

// A differential drive of the fast engines against the references over
// grounds a geologist meets at the edges: summits of 8848 m and basins below
// sea level, cells of 5 cm and of 90 m, cells longer than wide, map
// coordinates of a UTM northing or the Swiss grid, cone slopes of 0.1°, 45°
// and 89.9°, sectors across north, every source code, holes of every kind of
// NODATA, ground lying exactly on a cone, grids of one row or one column.
// Every output mode, both sight rules, 1, 2, 3 and 8 threads and every
// instruction set of the machine, bit for bit. VELMORA_DIFFERENTIAL_CASES
// sets the number of drawn grounds (a few by default, thousands by hand),
// VELMORA_DIFFERENTIAL_SEED the first seed.

namespace velmora {
namespace {

// An unset variable gives the fallback. Text that does not start with a number reads as 0, as atoi
// does.
int environment_number(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

// One drawn input, complete enough to run either engine. The rates match the source codes cell by
// cell and are 0 where there is no source; the name carries the drawn figures into the failure
// message.
struct drawn_ground {
    grid_header header;
    value_grid dem;
    coded_grid sources;
    value_grid rates;
    std::string name;
};

// The last kind equals nothing, itself included, which is why same_header compares NODATA by bits.
// With 0.0 the mark is also an ordinary ground height.
const double nodata_kinds[] = {-9999.0, -32768.0, 0.0, -3.4e38,
                               std::numeric_limits<double>::quiet_NaN()};

// Builds the grid's shape and position first, then the relief, the holes and the sources. The
// index forces some shapes; everything else comes from the generator, whose state carries over
// from one ground to the next.
drawn_ground draw_ground(std::mt19937& random, int index) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Gives 0 to n - 1, so n must be positive. The generator's raw numbers are fixed by the C++
    // standard, but the algorithm of unit is left to the library, so one seed can draw different
    // grounds with different standard libraries.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    drawn_ground g;
    int rows = 1 + pick(40);
    int cols = 1 + pick(40);
    // Tied to the index rather than drawn, so that even the six default cases (0 to 5) include a
    // single row at 3, a wide grid at 4 and a single column at 5. Where two rules meet the later
    // one wins: index 26 fits both column rules and becomes wide.
    if (index % 7 == 3) rows = 1;
    if (index % 7 == 5) cols = 1;
    if (index % 11 == 4) cols = 60 + pick(80);  // rows of several strips
    const double cells[] = {0.05, 0.5, 1.0, 2.0, 5.0, 25.0, 90.0};
    const double dx = cells[pick(7)];
    const double stretches[] = {1.0, 1.0, 0.5, 1.5, 3.0, 1.0 / 3.0};
    const double dy = dx * stretches[pick(6)];
    const double nodata = nodata_kinds[pick(5)];
    // Without a map origin the grid starts at or below zero, by up to 99 cells, so that negative
    // coordinates occur too.
    double x0 = -dx * pick(100);
    double y0 = -dy * pick(100);
    switch (pick(3)) {
        case 1:  // a UTM zone's northings
            // At coordinates this large a step such as 0.05 is no longer exact in a double, so
            // positions worked out from the origin carry rounding that a grid near zero hardly
            // shows.
            x0 = 500000.5 + dx * pick(1000);
            y0 = 5000000.25 + dy * pick(1000);
            break;
        case 2:  // the Swiss grid
            x0 = 2600000.0 + 0.5 * dx;
            y0 = 1200000.0 + 0.5 * dy;
            break;
        default:
            break;
    }
    g.header.tag = "DSAA";
    g.header.ncols = cols;
    g.header.nrows = rows;
    g.header.xmin = x0;
    g.header.ymin = y0;
    // The limits are cell centres, so a single column has xmax equal to xmin. The cell width
    // cannot be recovered from them then and is given separately below.
    g.header.xmax = x0 + (cols - 1) * dx;
    g.header.ymax = y0 + (rows - 1) * dy;
    g.header.zmin = 0;
    g.header.zmax = 360;
    g.header.dx = dx;
    g.header.dy = dy;
    g.header.nodata = nodata;
    g.header.file_name = "drawn.grd";

    // The relief: planes, cones (exactly of the slopes the runs draw),
    // terraces of one height, noise, and all of it from below sea level to
    // the highest summit.
    const int relief = pick(6);
    const double bases[] = {-420.0, -0.05, 0.0, 1500.0, 8848.0};
    const double base = bases[pick(5)];
    // These slopes also stand in draw_cone's list, so a cone-shaped ground often meets a run with
    // the same slope. Ground and cone then sink together, and the last bits decide whether a cell
    // is reached.
    const double slopes[] = {0.1, 45.0, 89.9, 30.0, 1.0};
    const double tangent = std::tan(slopes[pick(5)] * M_PI / 180.0);
    const double tilt = unit(random) * 2 * M_PI;
    const int cr = pick(rows);
    const int cc = pick(cols);
    // One ground in three has its heights rounded to half metres, which makes many cells exactly
    // equal: 1500.3 becomes round(3000.6) * 0.5 = 1500.5.
    const double quantum = pick(3) == 0 ? 0.5 : 0.0;  // heights of a coarse survey
    g.dem.resize(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double x = c * dx;
            const double y = r * dy;
            // Measured in metres with both cell sizes, so the drawn cone stays round on the ground
            // even where cells are longer than wide.
            const double d = std::hypot((c - cc) * dx, (r - cr) * dy);
            double z = base;
            switch (relief) {
                case 0:
                    z = base - tangent * (x * std::cos(tilt) + y * std::sin(tilt));
                    break;
                case 1:  // a cone falling from (cr, cc) at the cone's own slope
                    z = base - tangent * d;
                    break;
                case 2:  // a plateau
                    z = base;
                    break;
                case 3:
                    z = base - 300.0 * unit(random);
                    break;
                case 4:  // a cone and a plateau around it
                    z = base - std::min(tangent * d, 40.0);
                    break;
                default:  // a pit
                    z = base + tangent * d;
                    break;
            }
            // Heights above the summit are folded back at a hundredth of their excess: 8948
            // becomes 8848 - 100 * 0.01 = 8847. Cutting them off at 8848 would turn every high
            // slope into one flat plateau.
            if (z > 8848.0) z = 8848.0 - (z - 8848.0) * 0.01;
            if (quantum > 0) z = std::round(z / quantum) * quantum;
            // Storing as float rounds once more. Near 8848 neighbouring floats lie about 0.001
            // apart, so a very gentle plane turns into small steps.
            g.dem(r, c) = static_cast<float>(z);
        }
    }
    // A third of the grounds have no holes, since no draw is below 0.0; the others lose up to a
    // quarter of their cells. Holes are cut after the relief is rounded, so the empty value stays
    // exact.
    const double holes = pick(3) == 0 ? 0.0 : 0.25 * unit(random);
    const float empty = empty_ground_value(nodata);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (unit(random) < holes) g.dem(r, c) = empty;

    // A code of -1 means no source, and 0 to 360 means a source. The ground is not consulted here,
    // so a source may also stand on an empty cell.
    g.sources.ready = true;
    g.sources.codes.resize(rows, cols, -1);
    g.rates.resize(rows, cols, 0.0f);
    // In one ground out of four every cell is a source; otherwise between 2 and 52 percent are.
    const double density = pick(4) == 0 ? 1.0 : 0.02 + 0.5 * unit(random);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (unit(random) >= density) continue;
            const int special[] = {0, 1, 359, 360, 180, 90};
            g.sources.codes(r, c) = pick(2) == 0 ? special[pick(6)] : pick(361);
            // A quarter of the sources get a rate of exactly 0: present in the codes but releasing
            // nothing.
            g.rates(r, c) = static_cast<float>(pick(4) == 0 ? 0.0 : 0.001 + unit(random));
        }
    }
    std::ostringstream name;
    // Seventeen digits are enough to get the same double back from the text, so a failing ground
    // can be rebuilt from its message.
    name.precision(17);
    name << "ground " << index << ": " << rows << " x " << cols << ", dx " << dx << ", dy " << dy
         << ", origin (" << x0 << ", " << y0 << "), nodata " << nodata << ", relief " << relief
         << ", base " << base << ", tangent " << tangent;
    g.name = name.str();
    return g;
}

// Draws the cone, sector and sight settings. The output mode and the angle option are left to the
// tests, which set them after this call.
cone_parameters draw_cone(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    cone_parameters p;
    const double slopes[] = {0.1, 45.0, 89.9, 30.0, 1.0, 60.0};
    p.cone_angle = pick(3) == 0 ? 0.1 + 89.8 * unit(random) : slopes[pick(6)];
    // Combined with the ranges below, these put sectors across north: 359.9 ± 10 runs from 349.9
    // to 9.9. The ranges 0 and 180 are the extremes, a single direction and the full circle.
    const double azimuths[] = {0.0, 359.9, 360.0, 0.05, 180.0, 90.0};
    p.direction_angle = pick(2) == 0 ? azimuths[pick(6)] : std::floor(360.0 * unit(random));
    const double ranges[] = {0.0, 10.0, 45.0, 90.0, 179.9, 180.0};
    p.range_direction = pick(2) == 0 ? ranges[pick(6)] : 180.0 * unit(random);
    p.speed_factor = 0.5 + unit(random);
    p.mean_block_mass = 100.0 + 3000.0 * unit(random);
    p.line_of_sight = pick(2) == 0;
    p.sight_tolerance = pick(2) == 0 ? 0.0 : 2.0 * unit(random);
    return p;
}

// Stricter than == on floats for zeros, as 0.0 and -0.0 differ, and looser for not-a-number
// values, which match when their bits do.
template <class T>
bool same_bits(const grid<T>& a, const grid<T>& b) {
    // An empty grid has no data to compare (and memcmp takes no null pointer).
    return a.rows() == b.rows() && a.cols() == b.cols() &&
           (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Headers alike, a not-a-number NODATA by its bits.
bool same_header(grid_header a, grid_header b) {
    if (std::bit_cast<std::uint64_t>(a.nodata) != std::bit_cast<std::uint64_t>(b.nodata))
        return false;
    // Both headers are copies, so clearing the field touches no caller. Left in place, a
    // not-a-number NODATA would make == fail even between identical headers.
    a.nodata = b.nodata = 0;
    return a == b;
}

struct mode_choice {
    int method;
    int value_method;
};
constexpr mode_choice every_mode[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0},
                                      {2, 1}, {3, 1}, {4, 0}, {5, 0}};
constexpr int thread_counts[] = {1, 2, 3, 8};
constexpr const char* instruction_sets[] = {"baseline", "avx2", "avx512"};

// Starts from a fresh copy of the ground's header and hands it back as the engine left it, so that
// the headers can be compared as well as the grids.
coded_grid run_cones(const drawn_ground& g, const cone_parameters& p, engine_options options,
                     grid_header& header) {
    coded_grid result;
    header = g.header;
    silent_progress quiet;
    compute_cones(g.dem, header, g.sources, result, p, quiet, options);
    return result;
}

TEST(EngineDifferential, FastConesMatchTheReferenceOnGroundsAtTheEdges) {
    const int cases = environment_number("VELMORA_DIFFERENTIAL_CASES", 6);
    std::mt19937 random(environment_number("VELMORA_DIFFERENTIAL_SEED", 4477));
    long compared = 0;
    for (int index = 0; index < cases; ++index) {
        const drawn_ground g = draw_ground(random, index);
        cone_parameters p = draw_cone(random);
        for (const mode_choice mode : every_mode) {
            p.method = mode.method;
            p.value_method = mode.value_method;
            // Drawn for each mode, so a case depends on the order of every_mode too. It is set
            // before the reference run and stays the same for all the fast runs compared with it.
            p.angle_option = static_cast<int>(random() % 3);
            grid_header reference_header;
            const coded_grid reference =
                run_cones(g, p, {engine_options::kind::reference, 1}, reference_header);
            for (const char* isa : instruction_sets) {
                // Lives for the whole thread loop, so all four thread counts run under the same
                // forced instruction set.
                const testing::forced_kernels forced(isa);
                for (const int threads : thread_counts) {
                    grid_header fast_header;
                    const coded_grid fast =
                        run_cones(g, p, {engine_options::kind::fast, threads}, fast_header);
                    ++compared;
                    // Stops at the first mismatch, so the message names one exact combination of
                    // ground, mode, threads and instruction set.
                    ASSERT_TRUE(fast.ready == reference.ready &&
                                same_bits(fast.codes, reference.codes) &&
                                same_bits(fast.values, reference.values) &&
                                same_header(fast_header, reference_header))
                        << g.name << "; method " << mode.method << "/" << mode.value_method
                        << ", angle option " << p.angle_option << ", cone " << p.cone_angle
                        << ", direction " << p.direction_angle << " ± " << p.range_direction
                        << ", sight " << p.line_of_sight << " tolerance " << p.sight_tolerance
                        << ", " << threads << " threads, " << isa;
                }
            }
        }
    }
    // Puts the count in the test report. Six default cases give 6 * 8 modes * 3 instruction sets *
    // 4 thread counts = 576 comparisons.
    RecordProperty("compared", std::to_string(compared));
}

// The first source that alone gives the fast frequency other bits, in words.
std::string first_differing_source(const drawn_ground& g, const release_rates& rates,
                                   const frequency_parameters& p, int threads) {
    silent_progress quiet;
    for (int r = 0; r < g.header.nrows; ++r) {
        for (int c = 0; c < g.header.ncols; ++c) {
            if (g.sources.codes(r, c) < 0) continue;
            // The ground stays whole and only the sources are cut down to one. Its rate still
            // applies, because rates are looked up by cell and the source keeps its cell.
            drawn_ground one = g;
            one.sources.codes.resize(g.header.nrows, g.header.ncols, -1);
            for (int i = 0; i < g.header.nrows; ++i)
                for (int j = 0; j < g.header.ncols; ++j) one.sources.codes(i, j) = -1;
            one.sources.codes(r, c) = g.sources.codes(r, c);
            std::vector<value_grid> a;
            std::vector<value_grid> b;
            grid_header ha = g.header;
            grid_header hb = g.header;
            passage_frequency(one.dem, ha, one.sources, rates, p, a, quiet,
                              {engine_options::kind::reference, 1});
            passage_frequency(one.dem, hb, one.sources, rates, p, b, quiet,
                              {engine_options::kind::fast, threads});
            for (std::size_t band = 0; band < a.size(); ++band)
                for (std::size_t i = 0; i < a[band].size(); ++i)
                    if (std::bit_cast<std::uint32_t>(a[band].data()[i]) !=
                        std::bit_cast<std::uint32_t>(b[band].data()[i])) {
                        std::ostringstream out;
                        out.precision(9);
                        // The cells are stored row by row, so with 20 columns index 47 is row 2,
                        // column 7.
                        const int tr = static_cast<int>(i) / g.header.ncols;
                        const int tc = static_cast<int>(i) % g.header.ncols;
                        out << "the source (" << r << ", " << c << ") code "
                            << g.sources.codes(r, c) << " ground " << g.dem(r, c) << " alone: band "
                            << band << " target (" << tr << ", " << tc << ") ground "
                            << g.dem(tr, tc) << ": fast " << b[band].data()[i] << ", reference "
                            << a[band].data()[i] << "; ";
                        return out.str();
                    }
        }
    }
    // Reached when each source matches on its own, so the difference shows only when several
    // sources are computed together.
    return "no source alone differs; ";
}

TEST(EngineDifferential, FastFrequencyMatchesTheReferenceOnGroundsAtTheEdges) {
    const int cases = environment_number("VELMORA_DIFFERENTIAL_CASES", 6);
    // One more than the seed of the cone test, so the two tests draw different grounds from the
    // same setting.
    std::mt19937 random(environment_number("VELMORA_DIFFERENTIAL_SEED", 4477) + 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int index = 0; index < cases; ++index) {
        const drawn_ground g = draw_ground(random, index);
        frequency_parameters p;
        p.cone = draw_cone(random);
        p.cone.angle_option = static_cast<int>(random() % 3);
        // The uniform kind draws its first value below 31 and its second from 31 up, so the two
        // bounds are always in order.
        if (random() % 2 == 0)
            p.slopes = {slope_distribution::kind::normal, 5.0 + 60.0 * unit(random),
                        0.1 + 8.0 * unit(random)};
        else
            p.slopes = {slope_distribution::kind::uniform, 1.0 + 30.0 * unit(random),
                        31.0 + 58.9 * unit(random)};
        // One run in three keeps the default energies; the others get three rising values, the
        // middle one between 10 and 110.
        if (random() % 3 != 0) p.energies = {0.5, 10.0 + 100.0 * unit(random), 5000.0};
        // Either the drawn grid of rates or the single figure 0.25 with no grid. The first form
        // points into g, which lives until the end of this round of the loop.
        const release_rates rates =
            random() % 2 == 0 ? release_rates{0.0, &g.rates} : release_rates{0.25, nullptr};
        std::vector<value_grid> reference;
        grid_header reference_header = g.header;
        silent_progress quiet;
        passage_frequency(g.dem, reference_header, g.sources, rates, p, reference, quiet,
                          {engine_options::kind::reference, 1});
        for (const char* isa : instruction_sets) {
            const testing::forced_kernels forced(isa);
            for (const int threads : thread_counts) {
                std::vector<value_grid> fast;
                grid_header fast_header = g.header;
                passage_frequency(g.dem, fast_header, g.sources, rates, p, fast, quiet,
                                  {engine_options::kind::fast, threads});
                // The number of bands is compared first, because the loop below indexes both
                // results by the same band number.
                bool same =
                    fast.size() == reference.size() && same_header(fast_header, reference_header);
                std::ostringstream where;
                where.precision(9);
                for (std::size_t b = 0; same && b < fast.size(); ++b) {
                    same = same_bits(fast[b], reference[b]);
                    // Runs only once a band has been found to differ, and looks for its first
                    // differing cell for the message.
                    for (std::size_t i = 0; !same && i < fast[b].size(); ++i)
                        if (std::bit_cast<std::uint32_t>(fast[b].data()[i]) !=
                            std::bit_cast<std::uint32_t>(reference[b].data()[i])) {
                            where << "band " << b << " cell (" << i / g.header.ncols << ", "
                                  << i % g.header.ncols << "): fast " << fast[b].data()[i]
                                  << ", reference " << reference[b].data()[i] << "; ";
                            break;
                        }
                }
                // Called while the instruction set is still forced, so the single-source runs use
                // the same kernels and thread count as the run that failed.
                if (!same) where << first_differing_source(g, rates, p, threads);
                ASSERT_TRUE(same) << where.str() << g.name << "; angle option "
                                  << p.cone.angle_option << ", direction " << p.cone.direction_angle
                                  << " ± " << p.cone.range_direction << ", sight "
                                  << p.cone.line_of_sight << " tolerance " << p.cone.sight_tolerance
                                  << ", slopes " << static_cast<int>(p.slopes.shape) << " "
                                  << p.slopes.first << " " << p.slopes.second << ", bands "
                                  << p.energies.size() << ", " << threads << " threads, " << isa;
            }
        }
    }
}

}  // namespace
}  // namespace velmora
