#include "engine/fast/passage_frequency_fast.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/cell_span.h"
#include "engine/fast/passage_kernels.h"
#include "engine/fast/sight_walk.h"
#include "engine/fast/walk_tables.h"
#include "engine/passage_sums.h"
#include "engine/passage_terms.h"
#include "engine/source_codes.h"
#include "platform/machine_threads.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

// Target rows per task: many more tasks than threads for a large grid, and
// the sums of one block per thread stay small.
constexpr std::int32_t block_rows = 8;
// The lowest ground of each row is kept per strip of 2^strip_shift cells and
// per run of 2^run_shift cells, so that the parts of a window's row that lie
// wholly above the cone are passed over without a cell test.
constexpr std::int32_t strip_shift = 4;
constexpr std::int32_t run_shift = 8;
// A part is passed over only when the cone stays below its lowest ground by
// this share of the distance: far more than the rounding of the cell test,
// so no cell that passes it is ever passed over.
constexpr double skip_margin = 1e-9;
// The same on squared distances.
constexpr double skip_shrink = (1.0 - skip_margin) * (1.0 - skip_margin);

// The lowest ground of each row over parts of 2^shift cells (+∞ where every
// cell is empty).
struct lowest_ground {
    std::int32_t shift = 0;
    std::int32_t parts = 0;  // per row
    std::vector<float> lows;

    lowest_ground(const value_grid& dem, const grid_header& header, std::int32_t part_shift)
        : shift(part_shift), parts(((header.ncols - 1) >> part_shift) + 1) {
        lows.assign(static_cast<std::size_t>(header.nrows) * static_cast<std::size_t>(parts),
                    std::numeric_limits<float>::infinity());
        for (std::int32_t r = 0; r < header.nrows; ++r) {
            const float* z = dem.row(r);
            float* low = lows.data() + static_cast<std::size_t>(r) * parts;
            for (std::int32_t c = 0; c < header.ncols; ++c) {
                if (is_nodata_cell(z[c], header.nodata)) continue;
                float& l = low[c >> shift];
                if (z[c] < l) l = z[c];
            }
        }
    }
    // The lowest of another's parts over blocks of `block` rows: at(b, part)
    // for the rows b·block .. (b + 1)·block − 1.
    lowest_ground(const lowest_ground& by_row, std::int32_t rows, std::int32_t block)
        : shift(by_row.shift), parts(by_row.parts) {
        const std::int32_t blocks = (rows + block - 1) / block;
        lows.assign(static_cast<std::size_t>(blocks) * static_cast<std::size_t>(parts),
                    std::numeric_limits<float>::infinity());
        for (std::int32_t r = 0; r < rows; ++r) {
            float* low = lows.data() + static_cast<std::size_t>(r / block) * parts;
            for (std::int32_t p = 0; p < parts; ++p) low[p] = std::min(low[p], by_row.at(r, p));
        }
    }
    float at(std::int32_t row, std::int32_t part) const {
        return lows[static_cast<std::size_t>(row) * parts + static_cast<std::size_t>(part)];
    }
};

// A source cell and what its window needs, taken once.
struct passage_source {
    std::int32_t r = 0;
    std::int32_t c = 0;
    float z = 0;
    double top = 0;  // the headroom's top, as the cell test rounds it
    double rate = 0;
    direction_sector working;
    cell_span rows;
    cell_span cols;
};

// The sources with a rate above 0, in row-major order.
std::vector<passage_source> sources_of(const frequency_setup& setup, const value_grid& dem,
                                       const grid_header& header, const coded_grid& sources,
                                       const release_rates& rates) {
    std::vector<passage_source> list;
    const cone_setup& cone = setup.cone;
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        const std::int32_t* codes = sources.codes.row(r);
        const float* ground = dem.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            if (!is_source_code(codes[c])) continue;
            const float z = ground[c];
            if (is_nodata_cell(z, header.nodata)) continue;
            const double rate = rates.at(r, c);
            if (!(rate > 0)) continue;
            passage_source s;
            s.r = r;
            s.c = c;
            s.z = z;
            s.top = static_cast<float>(z + target_headroom);
            s.rate = rate;
            s.working =
                cone.per_source ? sector_of_source(cone.reference, codes[c]) : cone.reference;
            const double radius = (z - cone.floor) * cone.k;
            s.rows =
                clipped_span(r, window_half_width(radius, header.dy, header.nrows), header.nrows);
            s.cols =
                clipped_span(c, window_half_width(radius, header.dx, header.ncols), header.ncols);
            list.push_back(s);
        }
    }
    return list;
}

struct frequency_pass {
    const frequency_setup& setup;
    const lowest_ground& strips;
    const lowest_ground& runs;
    const lowest_ground& block_runs;  // runs over the rows of each block
    const value_grid& dem;
    const grid_header& header;
    const std::vector<passage_source>& sources;
    std::int32_t reach_rows = 0;  // the largest distance in rows from a source its window takes
    std::vector<value_grid>& bands;
    // The kernel where it applies (kernel_of_pass), and what it reads.
    passage_kernel kernel = nullptr;
    passage_constants constants{};
    std::atomic<std::int32_t> next_block{0};
    std::atomic<std::int32_t> rows_done{0};
    std::atomic<bool> abandoned{false};

    std::int32_t blocks() const { return (header.nrows + block_rows - 1) / block_rows; }

    // The horizontal distance [m] from the source beyond which no cell of
    // the pair's row with ground at `low` or higher passes the cell test, 0
    // when none does at all. The cell test compares squares, so a cell up to
    // the headroom above the apex passes it as one as far below would: the
    // height that counts is the larger of the drop to `low` and the rise to
    // the headroom's top, which every cell that passes lies below.
    double reach_over(const passage_source& s, const cone_pair& pair, float low) const {
        if (!(static_cast<double>(low) < s.top)) return 0;
        return setup.cone.k * std::max(pair.zs - static_cast<double>(low), s.top - pair.zs);
    }

    // True when no cell of columns first..last of the pair's row can pass
    // the cell test: even at their least distance from the source the cone
    // has dropped below their lowest ground.
    bool above_cone(const passage_source& s, const cone_pair& pair, std::int32_t first,
                    std::int32_t last, float low) const {
        const double reach = reach_over(s, pair, low);
        const std::int32_t nearest = s.c < first ? first : (s.c > last ? last : s.c);
        const double least = constants.squared_offsets[nearest - s.c] + pair.delta_y * pair.delta_y;
        return reach * reach <= least * skip_shrink;
    }

    // The rows of `rows`, all in one block, that the cone may reach, from the
    // lowest ground of the block's runs under the source's window.
    cell_span reach_of_block(const passage_source& s, const cone_pair& pair, cell_span rows) const {
        const std::int32_t block = rows.first / block_rows;
        float low = std::numeric_limits<float>::infinity();
        for (std::int32_t run = s.cols.first >> run_shift; run <= s.cols.last >> run_shift; ++run)
            low = std::min(low, block_runs.at(block, run));
        const double reach = reach_over(s, pair, low) * (1.0 + skip_margin);
        if (!(reach > 0)) return {0, -1};
        const double half = std::floor(reach / std::fabs(header.dy));
        if (!(half < header.nrows)) return rows;
        return overlap(rows, clipped_span(s.r, static_cast<std::int32_t>(half), header.nrows));
    }

    // The columns of row m that the cone may reach, from the lowest ground
    // of the runs under the source's window; empty when it reaches none.
    cell_span reach_of_row(const passage_source& s, const cone_pair& pair, std::int32_t m) const {
        float low = std::numeric_limits<float>::infinity();
        for (std::int32_t run = s.cols.first >> run_shift; run <= s.cols.last >> run_shift; ++run)
            low = std::min(low, runs.at(m, run));
        const double reach = reach_over(s, pair, low) * (1.0 + skip_margin);
        const double across = reach * reach - pair.delta_y * pair.delta_y;
        if (!(across > 0)) return {0, -1};
        const double half = std::floor(std::sqrt(across) / std::fabs(header.dx));
        if (!(half < header.ncols)) return s.cols;
        return overlap(s.cols, clipped_span(s.c, static_cast<std::int32_t>(half), header.ncols));
    }

    // The cells first..last of row m, each put to the tests of a run.
    void follow_cells(const passage_source& s, cone_pair& pair, const angle_window& angles,
                      sight_walk& sight, std::int32_t m, std::int32_t first, std::int32_t last,
                      passage_sums& sums) const {
        const cone_setup& cone = setup.cone;
        const float* ground = dem.row(m);
        for (std::int32_t q = first; q <= last; ++q) {
            const float zt = ground[q];
            if (!below_source_headroom(s.z, zt) || is_nodata_cell(zt, header.nodata)) continue;
            pair.zt = zt;
            pair.delta_x = cell_offset(q, s.c, header.dx);
            if (!(reach_margin(pair) < 0)) continue;
            if (cone.directed && !within_sector(pair, s.working, cone.reference.limit)) continue;
            if (cone.line_of_sight && !sight.clear_to(m, q)) continue;
            add_passage(setup, pair, angles, m - s.r, q - s.c, s.rate, sums.at(m, q),
                        sums.stride());
        }
    }

    // The same through the kernel, passage_cells at a time; the cells it
    // leaves out go the plain way.
    void kernel_cells(const passage_source& s, cone_pair& pair, const angle_window& angles,
                      std::int32_t m, std::int32_t first, std::int32_t last, passage_sums& sums,
                      passage_scratch& scratch) const {
        const passage_row row{
            dem.row(m),  sums.at(m, 0), sums.stride(), s.c,
            s.z,         pair.zs,       pair.k,        pair.delta_y * pair.delta_y,
            angles.rise, s.rate};
        for (std::int32_t from = first; from <= last; from += passage_cells) {
            const std::int32_t count = std::min(passage_cells, last - from + 1);
            const std::int32_t rare = kernel(constants, row, from, count, scratch);
            for (std::int32_t i = 0; i < rare; ++i) {
                const std::int32_t q = scratch.rare[i];
                pair.zt = row.ground[q];
                pair.delta_x = cell_offset(q, s.c, header.dx);
                add_passage(setup, pair, angles, m - s.r, q - s.c, s.rate, sums.at(m, q),
                            sums.stride());
            }
        }
    }

    // The passages of one source into the rows `rows` of its window (all in
    // one block): the rows and the parts of each row beyond the cone's reach
    // over their lowest ground, and the runs and strips above the cone, are
    // passed over; strips next to one another are tested as one segment.
    void follow(const passage_source& s, cell_span rows, passage_sums& sums,
                passage_scratch& scratch) const {
        const cone_setup& cone = setup.cone;
        cone_pair pair;
        pair.k = cone.k;
        pair.zs = s.z + source_lift;
        rows = reach_of_block(s, pair, rows);
        if (rows.empty()) return;
        const angle_window angles = angle_window_of(s.z, cone.floor, header);
        sight_walk sight(dem, header, cone.sight_tolerance, s.r, s.c);
        cell_span segment{0, -1};
        const auto test = [&](std::int32_t m) {
            if (segment.empty()) return;
            if (kernel) {
                kernel_cells(s, pair, angles, m, segment.first, segment.last, sums, scratch);
            } else {
                follow_cells(s, pair, angles, sight, m, segment.first, segment.last, sums);
            }
            segment = {0, -1};
        };
        for (std::int32_t m = rows.first; m <= rows.last; ++m) {
            pair.delta_y = cell_offset(m, s.r, header.dy);
            const cell_span cols = reach_of_row(s, pair, m);
            if (cols.empty()) continue;
            for (std::int32_t run = cols.first >> run_shift; run <= cols.last >> run_shift; ++run) {
                const std::int32_t run_first = std::max(cols.first, run << run_shift);
                const std::int32_t run_last = std::min(cols.last, ((run + 1) << run_shift) - 1);
                if (above_cone(s, pair, run_first, run_last, runs.at(m, run))) {
                    test(m);
                    continue;
                }
                for (std::int32_t strip = run_first >> strip_shift;
                     strip <= run_last >> strip_shift; ++strip) {
                    const std::int32_t first = std::max(run_first, strip << strip_shift);
                    const std::int32_t last = std::min(run_last, ((strip + 1) << strip_shift) - 1);
                    if (above_cone(s, pair, first, last, strips.at(m, strip))) {
                        test(m);
                        continue;
                    }
                    if (segment.empty()) segment.first = first;
                    segment.last = last;
                }
            }
            test(m);
        }
    }

    // The sums of the target rows `block`, every source in order.
    // The calling thread lets the display take input before each source (a
    // stop request throws from there); the others give up at their next
    // source once the pass is abandoned.
    void fill_block(cell_span block, passage_sums& sums, passage_scratch& scratch,
                    progress_sink* display) const {
        sums.restart(block.first, block.last - block.first + 1);
        const std::int32_t lowest_source = block.first - reach_rows;
        auto it =
            std::lower_bound(sources.begin(), sources.end(), lowest_source,
                             [](const passage_source& s, std::int32_t row) { return s.r < row; });
        for (; it != sources.end() && it->r <= block.last + reach_rows; ++it) {
            const cell_span rows = overlap(it->rows, block);
            if (rows.empty()) continue;
            if (display) display->keep_alive();
            if (abandoned.load(std::memory_order_relaxed)) return;
            follow(*it, rows, sums, scratch);
        }
        sums.finish_rows(dem, header, bands);
    }

    // Takes blocks until none is left; false when there was none to take.
    // The calling thread (with the display) lets it take input before each
    // block too, so that a stop is taken even when the other threads follow
    // every source.
    bool take_block(passage_sums& sums, passage_scratch& scratch, progress_sink* display) {
        if (display) display->keep_alive();
        if (abandoned.load(std::memory_order_relaxed)) return false;
        const std::int32_t b = next_block.fetch_add(1, std::memory_order_relaxed);
        if (b >= blocks()) return false;
        const cell_span block{b * block_rows, std::min(header.nrows, (b + 1) * block_rows) - 1};
        fill_block(block, sums, scratch, display);
        rows_done.fetch_add(block.last - block.first + 1, std::memory_order_release);
        return true;
    }
};

std::int32_t widest_rows(const std::vector<passage_source>& sources) {
    std::int32_t widest = 0;
    for (const passage_source& s : sources)
        widest = std::max({widest, s.r - s.rows.first, s.rows.last - s.r});
    return widest;
}

// The kernel for a normal distribution whose table holds pieces and sources
// without a direction limit or a sight test; none otherwise.
passage_kernel kernel_of_pass(const frequency_setup& setup) {
    const slope_share_table& table = setup.normal_shares;
    const bool fits = setup.slopes.shape == slope_distribution::kind::normal &&
                      table.within(table.first_steepness()) && !setup.cone.directed &&
                      !setup.cone.line_of_sight;
    return fits ? passage_kernel_of(chosen_kernel_isa()) : nullptr;
}

// Lets the threads stop taking blocks and joins them however the caller
// leaves (the progress display may throw).
struct abandon_on_exit {
    frequency_pass& pass;
    std::vector<std::jthread>& threads;
    ~abandon_on_exit() {
        pass.abandoned.store(true);
        threads.clear();
    }
};

}  // namespace

void passage_frequency_fast(const value_grid& dem, grid_header& header, const coded_grid& sources,
                            const release_rates& rates, const frequency_parameters& parameters,
                            std::vector<value_grid>& bands, progress_sink& progress, int threads) {
    const frequency_setup setup = make_frequency_setup(header, parameters);
    const std::vector<passage_source> list = sources_of(setup, dem, header, sources, rates);
    start_frequency_bands(header, setup.bands, bands);
    const std::int32_t rows = header.nrows;
    const lowest_ground strips(dem, header, strip_shift);
    const lowest_ground runs(dem, header, run_shift);
    const lowest_ground block_runs(runs, header.nrows, block_rows);
    frequency_pass pass{setup, strips, runs, block_runs, dem, header, list, widest_rows(list),
                        bands};
    const std::vector<double> offsets = squared_column_offsets(header);
    pass.kernel = kernel_of_pass(setup);
    pass.constants = {&setup.normal_shares,
                      setup.certain,
                      setup.needed_drops.data(),
                      static_cast<std::int32_t>(setup.needed_drops.size()),
                      offsets.data() + (header.ncols - 1),
                      header.nodata};

    const std::int32_t wanted =
        std::max(1, std::min(threads > 0 ? threads : machine_threads(), pass.blocks()));
    // Every thread's sums are made here, so that no thread has to allocate.
    std::vector<passage_sums> sums;
    sums.reserve(static_cast<std::size_t>(wanted));
    for (std::int32_t t = 0; t < wanted; ++t)
        sums.emplace_back(0, std::min(block_rows, rows), header.ncols, setup.bands);

    std::vector<std::jthread> workers;
    workers.reserve(static_cast<std::size_t>(wanted - 1));
    const abandon_on_exit joiner{pass, workers};
    for (std::int32_t t = 1; t < wanted; ++t) {
        try {
            workers.emplace_back([&pass, &mine = sums[static_cast<std::size_t>(t)]] {
                passage_scratch scratch;
                while (pass.take_block(mine, scratch, nullptr)) {
                }
            });
        } catch (const std::system_error&) {
            break;  // the threads started (and this one) share the blocks
        }
    }
    std::int32_t shown = -1;
    passage_scratch scratch;
    while (pass.take_block(sums.front(), scratch, &progress)) {
        const std::int32_t done = pass.rows_done.load(std::memory_order_acquire);
        if (done - 1 > shown) {
            shown = done - 1;
            progress.show_progress(row_progress_text("Frequency Nb line: ", shown, rows),
                                   rounded_row_position(shown, rows), true);
        }
    }
    for (std::jthread& t : workers) t.join();
    progress.show_progress(row_progress_text("Frequency Nb line: ", rows - 1, rows),
                           rounded_row_position(rows - 1, rows), true);
    finish_frequency_header(header, bands);
}

}  // namespace velmora
