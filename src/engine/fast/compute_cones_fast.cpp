#include "engine/fast/compute_cones_fast.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <new>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/cone_results.h"
#include "engine/fast/blocks_over.h"
#include "engine/fast/chunk_sources.h"
#include "engine/fast/cone_task_board.h"
#include "engine/fast/fast_result_rows.h"
#include "engine/fast/follow_sources.h"
#include "engine/fast/largest_contribution.h"
#include "engine/fast/row_block_board.h"
#include "engine/fast/sight_board.h"
#include "engine/fast/start_line.h"
#include "engine/fast/walk_tables.h"
#include "platform/machine_threads.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

// 2^band_shift rows per level 1 block of the lowest ground pyramid.
constexpr std::int32_t band_shift = 3;
// Tasks follow the sources of 2^chunk_shift rows over 2^group_shift target
// rows: many more tasks than threads, few enough that a task is worth taking.
constexpr std::int32_t chunk_shift = 4;
constexpr std::int32_t group_shift = 5;
// The result rows are finished in blocks of 2^result_shift rows.
constexpr std::int32_t result_shift = 4;

// One thread per core unless told otherwise, no more than there are groups
// of target rows to work on at the same time.
std::int32_t worker_count(int threads, std::int32_t rows) {
    std::int32_t wanted = threads;
    if (wanted <= 0) wanted = machine_threads();
    return std::max<std::int32_t>(1, std::min(wanted, blocks_over(rows, group_shift)));
}

// Clears the work grids' rows of bands worker, worker + workers, ... and
// fills their lowest ground and source bits and, in the reach mode, the
// number of cells per strip a cone may reach (all of them still open).
void prepare_bands(const fast_cone_inputs& in, lowest_ground_pyramid& ground, source_mask& mask,
                   std::int32_t worker, std::int32_t workers) {
    const auto& strips = ground.at(0);
    for (std::int32_t b = worker; b < ground.bands(); b += workers) {
        const std::int32_t last = std::min(in.header.nrows, (b + 1) << band_shift);
        in.work.clear_rows(b << band_shift, last - 1);
        ground.fill_band(in.dem, in.header.nodata, b);
        mask.fill_rows(in.codes, in.dem, in.header, b << band_shift, last - 1);
        if (in.setup.mode != cone_mode::reach) continue;
        for (std::int32_t r = b << band_shift; r < last; ++r) {
            const float* z = in.dem.row(r);
            std::int32_t* open = in.open_cells.data() + static_cast<std::size_t>(r) * strips.cols;
            for (std::int32_t c = 0; c < in.header.ncols; ++c) {
                open[c >> strips.col_shift] += may_lie_under_a_cone(z[c], in.header.nodata);
            }
        }
    }
}

void show_source_row(progress_sink& progress, std::int32_t r, std::int32_t rows) {
    progress.show_progress(row_progress_text("Nb line: ", r, rows), rounded_row_position(r, rows),
                           true);
}

void show_result_row(progress_sink& progress, std::int32_t r, std::int32_t rows) {
    progress.show_progress(row_progress_text("Nb line: ", r, rows), truncated_row_position(r, rows),
                           true);
}

// The line of sight's answers kept at a time on several threads
// (sight_board): a quarter of a float per DEM cell, at least 64 MB.
std::size_t sight_budget(const grid_header& h) {
    const std::size_t cells = static_cast<std::size_t>(h.nrows) * static_cast<std::size_t>(h.ncols);
    return std::max<std::size_t>(std::size_t{64} << 20, cells);
}

// How long the calling thread waits for the other threads' rows before it
// lets the display take input again.
constexpr std::chrono::milliseconds display_pause{40};

// The calling thread lets the display take input before each source it
// follows; a stop request throws from there.
[[nodiscard]] auto display_kept_alive(progress_sink& progress) {
    return [&progress] {
        progress.keep_alive();
        return true;
    };
}

// The rows of the result and where their maxima go.
struct fast_results {
    coded_grid& result;
    std::vector<float>& row_maxima;
};

void finish_rows(const fast_cone_inputs& in, const fast_results& out, cell_span rows) {
    finish_fast_rows(in.setup, in.work, in.dem, out.result, rows, out.row_maxima.data());
}

template <bool counting>
void run_on_this_thread(const fast_cone_inputs& in, lowest_ground_pyramid& ground,
                        source_mask& mask, fast_cone_tally& tally, const fast_results& out,
                        progress_sink& progress) {
    prepare_bands(in, ground, mask, 0, 1);
    ground.fill_upper_levels();
    const std::int32_t rows = in.header.nrows;
    const cell_span all{0, rows - 1};
    chunk_sources listed(rows, chunk_shift);
    for (std::int32_t chunk = 0; chunk < blocks_over(rows, chunk_shift); ++chunk) {
        const cell_span source_rows{chunk << chunk_shift,
                                    std::min(rows, (chunk + 1) << chunk_shift) - 1};
        follow_listed_sources<counting>(in, listed.of(in, chunk, source_rows), all, tally,
                                        display_kept_alive(progress));
        listed.release(chunk);
        for (std::int32_t r = source_rows.first; r <= source_rows.last; ++r)
            show_source_row(progress, r, rows);
    }
    progress.show_progress("", 0, true);
    for (std::int32_t r = 0; r < rows; ++r) {
        finish_rows(in, out, {r, r});
        show_result_row(progress, r, rows);
    }
}

// Lets the threads go however the caller leaves (should the progress display
// throw, say): asks each to stop (it gives up the sources left in its task
// under way), gives up the result rows and the tasks not yet taken, and lets
// any thread that still waits at the start line go. The threads are joined
// after, as they are destroyed: a thread that is not joined would end the
// program.
struct released_on_exit {
    start_line& start;
    cone_task_board& board;
    row_block_board& results;
    std::vector<std::jthread>& threads;

    ~released_on_exit() {
        if (threads.empty()) return;
        for (std::jthread& t : threads) t.request_stop();
        results.close();
        board.close();
        start.make([&] {
            if (start.workers == 0) start.workers = static_cast<std::int32_t>(threads.size()) + 1;
            start.ready = true;
        });
    }
};

// Takes tasks until none is left; within each, `go_on` is asked before
// every source (follow_listed_sources), and after each `after_task` runs.
template <bool counting, class go_on_call, class after_task_call>
void work_through(const fast_cone_inputs& in, cone_task_board& board, chunk_sources& listed,
                  sight_board* sights, fast_cone_tally& tally, go_on_call&& go_on,
                  after_task_call&& after_task) {
    cone_task_board::task t;
    std::int32_t own = -1;
    while (board.take(t, own)) {
        follow_listed_sources<counting>(in, listed.of(in, t.chunk, board.source_rows(t)),
                                        board.target_rows(t), tally, go_on, sights, t.chunk);
        board.finish(t);
        if (sights) sights->release_before(board.rows_done());
        own = t.group;
        after_task();
    }
}

// Takes blocks of result rows until none is left; after each, `after_block` runs.
template <class after_block_call>
void finish_blocks(const fast_cone_inputs& in, const fast_results& out, row_block_board& results,
                   after_block_call&& after_block) {
    cell_span rows;
    while (results.take(rows)) {
        finish_rows(in, out, rows);
        results.finish(rows);
        after_block();
    }
}

// The calling thread and the threads it could start clear the work grids
// and fill the pyramid together, then take the tasks while the calling
// thread sizes the result grid first, then finish the result rows; the
// calling thread alone shows the source rows and then the result rows as
// they become done, in order.
template <bool counting>
void run_on_threads(const fast_cone_inputs& in, lowest_ground_pyramid& ground, source_mask& mask,
                    std::vector<fast_cone_tally>& tallies, const fast_results& out,
                    progress_sink& progress) {
    const std::int32_t wanted = static_cast<std::int32_t>(tallies.size());
    const std::int32_t rows = in.header.nrows;
    cone_task_board board(rows, chunk_shift, group_shift);
    chunk_sources listed(rows, chunk_shift);
    row_block_board results(rows, result_shift);
    std::optional<sight_board> sights;
    // In the reach mode a source asks only about the cells no source
    // before it reached, which only the task of their rows knows: each task
    // decides its own there.
    if (in.setup.line_of_sight && in.setup.mode != cone_mode::reach)
        sights.emplace(rows, chunk_shift, sight_budget(in.header));
    sight_board* const shared_sights = sights ? &*sights : nullptr;
    start_line start;
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<std::size_t>(wanted));
    const released_on_exit release{start, board, results, threads};

    const auto worker = [&](std::stop_token stop, std::int32_t id) {
        const auto still_wanted = [&stop] { return !stop.stop_requested(); };
        start.wait_for([&] { return start.workers > 0; });
        prepare_bands(in, ground, mask, id, start.workers);
        start.make([&] { ++start.prepared; });
        start.wait_for([&] { return start.ready; });
        work_through<counting>(in, board, listed, shared_sights,
                               tallies[static_cast<std::size_t>(id)], still_wanted, [] {});
        finish_blocks(in, out, results, [] {});
    };
    for (std::int32_t id = 1; id < wanted; ++id) {
        try {
            threads.emplace_back(worker, id);
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    const std::int32_t workers = static_cast<std::int32_t>(threads.size()) + 1;
    start.make([&] { start.workers = workers; });
    prepare_bands(in, ground, mask, 0, workers);
    start.wait_for([&] { return start.prepared == workers - 1; });
    ground.fill_upper_levels();
    listed.reserve(mask);
    start.make([&] { start.ready = true; });
    // No other thread touches the result before the board is opened.
    start_cone_results(in.setup.mode, in.header, out.result);
    results.open();

    std::int32_t shown = 0;
    const auto show_done = [&] {
        for (const std::int32_t done = board.rows_done(); shown < done; ++shown) {
            show_source_row(progress, shown, rows);
        }
    };
    // The display takes input as the pass starts, whether or not the other
    // threads leave the caller a task; the caller shows what is done after
    // each of its tasks.
    progress.keep_alive();
    work_through<counting>(in, board, listed, shared_sights, tallies[0],
                           display_kept_alive(progress), show_done);
    while (shown < rows) {
        if (!board.wait_for_more(shown, display_pause)) progress.keep_alive();
        show_done();
    }
    progress.show_progress("", 0, true);
    shown = 0;
    const auto show_finished = [&] {
        for (const std::int32_t done = results.rows_done(); shown < done; ++shown) {
            show_result_row(progress, shown, rows);
        }
    };
    finish_blocks(in, out, results, show_finished);
    while (shown < rows) {
        if (!results.wait_for_more(shown, display_pause)) progress.keep_alive();
        show_finished();
    }
    threads.clear();  // joins them
}

}  // namespace

void compute_cones_fast(const value_grid& dem, grid_header& header, const coded_grid& sources,
                        coded_grid& result, const cone_parameters& parameters,
                        progress_sink& progress, int threads, cone_work_counts* counts) {
    const cone_setup setup = make_cone_setup(header, parameters);
    const std::int32_t workers = worker_count(threads, header.nrows);
    // On one thread the result grid is sized first, as by the reference; on
    // more, by the calling thread while the others start on the sources.
    if (workers == 1) start_cone_results(setup.mode, header, result);
    fast_accumulators work;
    work.allocate(setup.mode, header.nrows, header.ncols);
    lowest_ground_pyramid ground;
    ground.allocate(header.nrows, header.ncols, band_shift);
    std::vector<std::int32_t> open_cells;
    if (setup.mode == cone_mode::reach) open_cells.assign(ground.at(0).lowest.size(), 0);
    source_mask followed;
    followed.allocate(header.nrows, header.ncols);
    std::vector<float> row_maxima(static_cast<std::size_t>(header.nrows));

    walk_tables tables(setup, header, ground);

    std::vector<fast_cone_tally> tallies(static_cast<std::size_t>(workers));
    for (fast_cone_tally& t : tallies) t.band_blocks.assign(ground.bands(), cell_span{});
    const fast_cone_inputs in =
        fast_inputs_of(setup, header, dem, sources, followed, ground, work, open_cells, tables);
    const fast_results out{result, row_maxima};
    if (workers == 1) {
        counts ? run_on_this_thread<true>(in, ground, followed, tallies[0], out, progress)
               : run_on_this_thread<false>(in, ground, followed, tallies[0], out, progress);
    } else {
        counts ? run_on_threads<true>(in, ground, followed, tallies, out, progress)
               : run_on_threads<false>(in, ground, followed, tallies, out, progress);
    }

    // Each accumulator only grows, so the largest value ever recorded is
    // the largest over all threads, whatever the order.
    float pass_max = 0;
    for (const fast_cone_tally& t : tallies) {
        if (pass_max < t.running_max) pass_max = t.running_max;
        if (counts) {
            counts->cells_tested += t.counts.cells_tested;
            counts->cells_under_cone += t.counts.cells_under_cone;
            counts->blocks_tested += t.counts.blocks_tested;
            counts->segments_tested += t.counts.segments_tested;
        }
    }
    finish_fast_header(setup, pass_max, row_maxima, header);
}

}  // namespace velmora
