#include "engine/fast/compute_cone_band.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/cone_arithmetic.h"
#include "engine/cone_parameters.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/source_codes.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

// The rows of a band computed from the band's DEM rows and the list of all
// sources against the whole grid's propagation, bit for bit, in every mode
// and angle option, over bands of one row, uneven bands and one band of all,
// on one thread and on several.

namespace velmora {
namespace {

struct ground_case {
    grid_header header;
    value_grid dem;
    coded_grid sources;
};

// Rough random ground with cliffs, a few nodata cells and sources with
// random directions, some of them on nodata cells (which are not followed).
ground_case draw_ground(std::mt19937& random, std::int32_t rows, std::int32_t cols) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ground_case g;
    grid_header& h = g.header;
    h.tag = "DSAA";
    h.nrows = rows;
    h.ncols = cols;
    h.dx = 5.0;
    h.dy = 5.0;
    h.xmin = 2600002.5;
    h.ymin = 1200002.5;
    h.xmax = h.xmin + (cols - 1) * h.dx;
    h.ymax = h.ymin + (rows - 1) * h.dy;
    h.zmin = 0;
    h.zmax = 360;
    h.nodata = -9999;
    g.dem.resize(rows, cols);
    g.sources.ready = true;
    g.sources.codes.resize(rows, cols, no_source_code);
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            double z = 1000.0 + 4.0 * r + 1.5 * c + 30.0 * unit(random);
            if ((r / 7 + c / 5) % 3 == 0) z += 60.0;  // cliffs
            g.dem(r, c) = unit(random) < 0.02 ? -9999.0f : static_cast<float>(z);
            if (unit(random) < 0.15)
                g.sources.codes(r, c) = static_cast<std::int32_t>(360 * unit(random));
        }
    }
    return g;
}

std::vector<cone_source> source_list(const ground_case& g) {
    std::vector<cone_source> list;
    for (std::int32_t r = 0; r < g.header.nrows; ++r)
        for (std::int32_t c = 0; c < g.header.ncols; ++c)
            if (is_source_code(g.sources.codes(r, c)) &&
                !is_nodata_cell(g.dem(r, c), g.header.nodata))
                list.push_back({r, c, g.dem(r, c), g.sources.codes(r, c)});
    return list;
}

// The whole result put together from bands of the given first rows.
coded_grid by_bands(const ground_case& g, const cone_parameters& p,
                    const std::vector<std::int32_t>& starts, grid_header& header, int threads = 1,
                    std::size_t* only_reaching = nullptr) {
    const std::vector<cone_source> all = source_list(g);
    const band_reach reach(g.header, p);
    coded_grid whole;
    std::vector<cone_band_summary> summaries;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const cell_span rows{starts[i],
                             i + 1 < starts.size() ? starts[i + 1] - 1 : g.header.nrows - 1};
        value_grid dem_rows(rows.last - rows.first + 1, g.header.ncols);
        for (std::int32_t r = rows.first; r <= rows.last; ++r)
            std::memcpy(dem_rows.row(r - rows.first), g.dem.row(r), sizeof(float) * g.header.ncols);
        // With only_reaching, the band gets only the sources band_reach keeps,
        // their count added up there.
        std::vector<cone_source> list;
        const float lowest =
            lowest_cone_ground(dem_rows, {0, dem_rows.rows() - 1}, g.header.nodata);
        for (const cone_source& s : all) {
            if (!only_reaching || !overlap(reach.rows_of(s, lowest), rows).empty())
                list.push_back(s);
        }
        if (only_reaching) *only_reaching += list.size();
        coded_grid band;
        summaries.push_back(compute_cone_band(dem_rows, g.header, rows, list, band, p, threads));
        if (i == 0) {
            whole.ready = band.ready;
            whole.codes.resize(band.ready ? g.header.nrows : 0, g.header.ncols);
            whole.values.resize(band.ready ? 0 : g.header.nrows, g.header.ncols);
        }
        for (std::int32_t r = rows.first; r <= rows.last; ++r) {
            if (band.ready) {
                std::memcpy(whole.codes.row(r), band.codes.row(r - rows.first),
                            sizeof(std::int32_t) * g.header.ncols);
            } else {
                std::memcpy(whole.values.row(r), band.values.row(r - rows.first),
                            sizeof(float) * g.header.ncols);
            }
        }
    }
    header = g.header;
    finish_banded_header(p, summaries, header);
    return whole;
}

bool same_bits(const value_grid& a, const value_grid& b) {
    return a.rows() == b.rows() && a.cols() == b.cols() &&
           std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

struct mode_case {
    std::int32_t method;
    std::int32_t value_method;
    std::int32_t angle_option;
};

cone_parameters parameters_of(const mode_case& m) {
    cone_parameters p;
    p.method = m.method;
    p.value_method = m.value_method;
    p.angle_option = m.angle_option;
    return p;
}

// The whole grid's propagation on one thread.
struct whole_run {
    grid_header header;
    coded_grid result;
};

whole_run run_whole(const ground_case& g, const cone_parameters& p) {
    whole_run whole{g.header, {}};
    silent_progress quiet;
    compute_cones_fast(g.dem, whole.header, g.sources, whole.result, p, quiet, 1);
    return whole;
}

void expect_same_as_whole(const coded_grid& banded, const grid_header& header,
                          const whole_run& whole, const std::string& what) {
    ASSERT_EQ(banded.ready, whole.result.ready) << what;
    if (whole.result.ready) {
        EXPECT_EQ(banded.codes, whole.result.codes) << what;
    } else {
        EXPECT_TRUE(same_bits(banded.values, whole.result.values)) << what;
    }
    EXPECT_EQ(header, whole.header) << what;
}

TEST(compute_cone_band, bands_give_the_whole_propagation_bit_for_bit) {
    const mode_case modes[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {2, 0, 0}, {2, 1, 1}, {3, 0, 0},
                               {3, 1, 0}, {3, 0, 2}, {4, 0, 0}, {5, 0, 0}, {5, 0, 1}, {0, 0, 2}};
    std::mt19937 random(18);
    for (int drawing = 0; drawing < 3; ++drawing) {
        const std::int32_t rows = 40 + 23 * drawing;
        const std::int32_t cols = 30 + 17 * drawing;
        const ground_case g = draw_ground(random, rows, cols);
        std::vector<std::int32_t> single_rows;
        for (std::int32_t r = 0; r < rows; ++r) single_rows.push_back(r);
        const std::vector<std::vector<std::int32_t>> splits = {
            {0}, {0, 1, rows / 3, rows / 3 + 9, rows - 1}, single_rows};
        for (const mode_case& m : modes) {
            cone_parameters p = parameters_of(m);
            p.cone_angle = 31;
            p.direction_angle = 190;
            p.range_direction = 35;
            p.speed_factor = 1.1;
            p.mean_block_mass = 1500;
            const whole_run whole = run_whole(g, p);
            for (const auto& starts : splits) {
                const std::string what = "drawing " + std::to_string(drawing) + " method " +
                                         std::to_string(m.method) + "/" +
                                         std::to_string(m.value_method) + " angle option " +
                                         std::to_string(m.angle_option) + ", " +
                                         std::to_string(starts.size()) + " bands";
                grid_header header;
                const coded_grid banded = by_bands(g, p, starts, header);
                expect_same_as_whole(banded, header, whole, what);
            }
        }
    }
}

// On several threads a band's groups of target rows are shared out: a band
// of many groups, one of fewer rows than a group and bands of one row give
// the bits of one thread, in the modes of every kind of accumulator.
TEST(compute_cone_band, threads_give_the_bits_of_one) {
    const mode_case modes[] = {{0, 0, 0}, {1, 0, 2}, {2, 1, 1}, {3, 0, 0},
                               {3, 1, 0}, {4, 0, 0}, {5, 0, 1}};
    std::mt19937 random(23);
    const std::int32_t rows = 150;
    const ground_case g = draw_ground(random, rows, 45);
    const std::vector<std::vector<std::int32_t>> splits = {
        {0}, {0, 5, 6, 77, rows - 1}, {0, 1, 2, 3, 140}};
    for (const mode_case& m : modes) {
        cone_parameters p = parameters_of(m);
        p.cone_angle = 29;
        p.direction_angle = 170;
        p.range_direction = 50;
        const whole_run whole = run_whole(g, p);
        for (const auto& starts : splits) {
            for (const int threads : {2, 3, 8}) {
                const std::string what = "method " + std::to_string(m.method) + "/" +
                                         std::to_string(m.value_method) + ", " +
                                         std::to_string(starts.size()) + " bands on " +
                                         std::to_string(threads) + " threads";
                grid_header header;
                const coded_grid banded = by_bands(g, p, starts, header, threads);
                expect_same_as_whole(banded, header, whole, what);
            }
        }
    }
}

// Each band given only the sources band_reach keeps for it, over ground so
// steep that a cone reaches a few dozen rows: the bits of the whole
// propagation, with far fewer sources per band than all of them.
TEST(compute_cone_band, the_sources_that_reach_a_band_give_its_rows) {
    const mode_case modes[] = {{0, 0, 0}, {1, 0, 2}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 1}};
    std::mt19937 random(41);
    const std::int32_t rows = 160;
    ground_case g = draw_ground(random, rows, 40);
    // A valley floor in the middle rows and a lone low pit in the last band:
    // bands of high ground see only nearby sources, the pit's band far ones.
    for (std::int32_t r = 60; r < 70; ++r)
        for (std::int32_t c = 0; c < 40; ++c) g.dem(r, c) -= 200.0f;
    g.dem(rows - 3, 20) = 400.0f;
    std::vector<std::int32_t> starts;
    for (std::int32_t r = 0; r < rows; r += 9) starts.push_back(r);
    for (const mode_case& m : modes) {
        cone_parameters p = parameters_of(m);
        p.cone_angle = 58;
        p.direction_angle = 200;
        p.range_direction = 70;
        const whole_run whole = run_whole(g, p);
        const std::string what =
            "method " + std::to_string(m.method) + "/" + std::to_string(m.value_method);
        for (const int threads : {1, 3}) {
            std::size_t kept = 0;
            grid_header header;
            const coded_grid banded = by_bands(g, p, starts, header, threads, &kept);
            expect_same_as_whole(banded, header, whole, what);
            EXPECT_LT(kept, source_list(g).size() * starts.size() / 2) << what;
        }
    }
}

}  // namespace
}  // namespace velmora
