#include "engine/fast/compute_cone_band.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "engine/cone_result_row.h"
#include "engine/cone_results.h"
#include "engine/fast/blocks_over.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/fast_result_rows.h"
#include "engine/fast/followed_source.h"
#include "engine/fast/source_walk.h"
#include "engine/fast/walk_tables.h"
#include "engine/row_ranges.h"
#include "grids/markers.h"

namespace velmora {
namespace {

// 2^band_shift rows per level 1 block of the lowest ground pyramid.
constexpr std::int32_t band_shift = 3;
// Sources whose reach is found by one task.
constexpr std::size_t sources_per_task = 1024;
// The result rows are finished in blocks of 2^result_shift rows.
constexpr std::int32_t result_shift = 4;

// Calls work(item) for items 0 .. items - 1, each once, on `workers` threads
// (the calling thread among them) taking the next item as they become free;
// worker(id) gives each thread its own id 0 .. workers - 1.
template <class work_call>
void share_items(std::int32_t workers, std::int64_t items, work_call&& work) {
    std::atomic<std::int64_t> next{0};
    for_row_ranges(workers, workers, [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t id = first; id < last; ++id) {
            for (std::int64_t item = next++; item < items; item = next++) work(id, item);
        }
    });
}

// Target rows per group on several threads: whole level 1 bands, so that no
// two threads share a block's floor, a few groups per thread to even out
// steep and flat rows, and no fewer rows than a walk is worth.
std::int32_t group_rows(std::int32_t band_rows, std::int32_t workers) {
    const std::int32_t bands = blocks_over(band_rows, band_shift);
    const std::int32_t per_group = std::clamp<std::int32_t>(bands / (4 * workers), 1, 4);
    return per_group << band_shift;
}

// A listed source the band follows: its reach in the band's rows and its
// place in the list, for its code.
struct band_source {
    followed_source source;
    std::size_t index = 0;
};

}  // namespace

cone_band_summary compute_cone_band(const value_grid& dem_rows, const grid_header& header,
                                    cell_span rows, const std::vector<cone_source>& sources,
                                    coded_grid& result, const cone_parameters& parameters,
                                    int threads) {
    const cone_setup setup = make_cone_setup(header, parameters);
    const std::int32_t band_rows = rows.last - rows.first + 1;
    const std::int32_t cols = header.ncols;
    const std::int32_t workers = std::max(1, threads);
    grid_header band_header = header;
    band_header.nrows = band_rows;
    start_cone_results(setup.mode, band_header, result);

    // The band's rows are counted from its first; the header keeps the whole
    // grid's row count, so the walk sizes and clips each window as over the
    // whole grid before it cuts it to the band's rows.
    fast_accumulators work;
    work.allocate(setup.mode, band_rows, cols);
    lowest_ground_pyramid ground;
    ground.allocate(band_rows, cols, band_shift);
    std::vector<std::int32_t> open_cells;
    if (setup.mode == cone_mode::reach) open_cells.assign(ground.at(0).lowest.size(), 0);
    // Reach mode: per level 0 strip, the cells a cone may reach, all still open.
    const auto& strips = ground.at(0);
    share_items(workers, ground.bands(), [&](std::int32_t, std::int64_t band) {
        const auto b = static_cast<std::int32_t>(band);
        const std::int32_t last = std::min(band_rows, (b + 1) << band_shift) - 1;
        work.clear_rows(b << band_shift, last);
        ground.fill_band(dem_rows, header.nodata, b);
        if (setup.mode != cone_mode::reach) return;
        for (std::int32_t r = b << band_shift; r <= last; ++r) {
            const float* z = dem_rows.row(r);
            std::int32_t* strip = open_cells.data() + static_cast<std::size_t>(r) * strips.cols;
            for (std::int32_t c = 0; c < cols; ++c)
                strip[c >> strips.col_shift] += may_lie_under_a_cone(z[c], header.nodata);
        }
    });
    ground.fill_upper_levels();
    const coded_grid no_codes;  // the sources come as a list
    const source_mask no_mask;
    // The same fused kernels, tables and pruned maxima as the whole grid's
    // propagation: a band's cells get the same pairs, so the same bits.
    walk_tables tables(setup, header, ground);
    const fast_cone_inputs in = fast_inputs_of(setup, header, dem_rows, no_codes, no_mask, ground,
                                               work, open_cells, tables);

    // Each source's reach in the band, found once; those that reach none of
    // its rows are left out, the others keep the order of the list.
    const cell_span targets{0, band_rows - 1};
    std::vector<band_source> reaching(sources.size());
    std::vector<char> reaches(sources.size(), 0);
    const auto tasks =
        static_cast<std::int64_t>((sources.size() + sources_per_task - 1) / sources_per_task);
    share_items(workers, tasks, [&](std::int32_t, std::int64_t task) {
        const std::size_t first = static_cast<std::size_t>(task) * sources_per_task;
        const std::size_t last = std::min(sources.size(), first + sources_per_task);
        for (std::size_t i = first; i < last; ++i) {
            const cone_source& s = sources[i];
            const std::int32_t row = s.row - rows.first;
            search_window reach = reach_window_of(in, row, s.col, s.z);
            reach.rows = overlap(reach.rows, targets);
            if (reach.empty()) continue;
            reaching[i] = {{row, s.col, s.z, reach}, i};
            reaches[i] = 1;
        }
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < reaching.size(); ++i) {
        if (reaches[i]) reaching[kept++] = reaching[i];
    }
    reaching.resize(kept);
    reaches = {};

    // The target rows cut into groups, each group's cells getting every
    // source in the order of the list from the one thread that took it.
    const std::int32_t group = workers == 1 ? band_rows : group_rows(band_rows, workers);
    std::vector<fast_cone_tally> tallies(static_cast<std::size_t>(workers));
    for (fast_cone_tally& t : tallies) t.band_blocks.assign(ground.bands(), cell_span{});
    share_items(workers, (band_rows + group - 1) / group, [&](std::int32_t id, std::int64_t g) {
        const std::int32_t first = static_cast<std::int32_t>(g) * group;
        const cell_span group_targets{first, std::min(band_rows, first + group) - 1};
        fast_cone_tally& tally = tallies[static_cast<std::size_t>(id)];
        for (const band_source& b : reaching) {
            const followed_source& s = b.source;
            if (overlap(s.reach.rows, group_targets).empty()) continue;
            const direction_sector working =
                setup.per_source ? sector_of_source(setup.reference, sources[b.index].code)
                                 : setup.reference;
            source_walk<false>(in, group_targets, tally, s.row, s.col, s.z, working).run(s.reach);
        }
    });

    std::vector<float> row_maxima(static_cast<std::size_t>(band_rows));
    share_items(workers, blocks_over(band_rows, result_shift), [&](std::int32_t, std::int64_t b) {
        const std::int32_t first = static_cast<std::int32_t>(b) << result_shift;
        finish_fast_rows(setup, work, dem_rows, result,
                         {first, std::min(band_rows, first + (1 << result_shift)) - 1},
                         row_maxima.data());
    });
    // Each accumulator only grows, so the largest value ever recorded is
    // the largest over all threads, whatever the order.
    cone_band_summary summary;
    for (const fast_cone_tally& t : tallies) keep_larger(summary.largest, t.running_max);
    for (const float m : row_maxima) keep_larger(summary.largest, m);
    return summary;
}

band_reach::band_reach(const grid_header& header, const cone_parameters& parameters)
    : header_(header), setup_(make_cone_setup(header, parameters)) {}

cell_span band_reach::rows_of(const cone_source& s, float lowest) const {
    // As reach_window_of sizes the window over a band of this lowest ground.
    const search_window window = floor_window(setup_, header_, s.row, s.col, s.z);
    const double all = source_reach(s.z, setup_.k).squared_reach(lowest);
    const cell_span rows = overlap(
        window.rows,
        clipped_span(s.row, cells_within_reach(all, header_.dy, header_.nrows), header_.nrows));
    const cell_span cols = overlap(
        window.cols,
        clipped_span(s.col, cells_within_reach(all, header_.dx, header_.ncols), header_.ncols));
    return cols.empty() ? cell_span{0, -1} : rows;
}

float lowest_cone_ground(const value_grid& dem_rows, cell_span rows, double nodata) {
    float lowest = std::numeric_limits<float>::infinity();
    for (std::int32_t r = rows.first; r <= rows.last; ++r) {
        const float* z = dem_rows.row(r);
        for (std::int32_t c = 0; c < dem_rows.cols(); ++c) {
            if (may_lie_under_a_cone(z[c], nodata) && z[c] < lowest) lowest = z[c];
        }
    }
    return lowest;
}

void finish_banded_header(const cone_parameters& parameters,
                          const std::vector<cone_band_summary>& bands, grid_header& header) {
    const cone_setup setup = make_cone_setup(header, parameters);
    float largest = 0;
    for (const cone_band_summary& b : bands) keep_larger(largest, b.largest);
    header.zmin = empty_marker;
    header.zmax = largest_result(setup, largest);
}

}  // namespace velmora
