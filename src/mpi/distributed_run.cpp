#include "mpi/distributed_run.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "commands/program_state.h"
#include "commands/project_commands.h"
#include "engine/cone_mode.h"
#include "engine/cone_parameters.h"
#include "engine/empty_dem_cells.h"
#include "engine/fast/compute_cone_band.h"
#include "engine/grid_memory_guard.h"
#include "grids/grid_format.h"
#include "grids/grid_window_reading.h"
#include "grids/grid_writing.h"
#include "mpi/listed_sources.h"
#include "mpi/message_log.h"
#include "mpi/mpi_job.h"
#include "mpi/run_key.h"
#include "mpi/shared_row_index.h"
#include "mpi/shared_text_output.h"
#include "mpi/tile_dealer.h"
#include "mpi/tile_plan.h"
#include "mpi/tile_sources.h"
#include "mpi/tile_store.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"

namespace velmora::mpi {
namespace {

// For the tests of resuming: the tile named by VELMORA_MPI_FAIL_TILE fails
// as a process that dies after its computation would, before it is recorded.
std::int32_t induced_failure_tile() {
    const char* named = std::getenv("VELMORA_MPI_FAIL_TILE");
    return named ? std::atoi(named) : -1;
}

// Runs one step of a tile; a grid too large for the memory ends it as a
// refusal does, with the run's message.
template <class Step>
[[nodiscard]] bool within_memory(message_log& ui, Step step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    ui.show_message(grids_memory_message, message_icon::critical);
    return false;
}

// The sources of all the tiles: each process reads those of its run of
// tiles and finds each tile's lowest ground; the first process gathers the
// sources in the order of the processes (so of the rows), every process
// learns each tile's lowest ground. A process keeps the DEM rows of its own
// tile, the first of its run still to compute.
struct tile_sources {
    listed_sources list;        // on the first process
    std::vector<float> lowest;  // per tile, lowest_cone_ground of its DEM rows
    std::int32_t own_tile = -1;
    value_grid own_dem;
};

// A process's own tile: the first of its run still to compute (`missing`
// in order), or -1.
std::int32_t own_tile_of(const std::vector<std::int32_t>& missing, cell_span run) {
    const auto first = std::lower_bound(missing.begin(), missing.end(), run.first);
    return first != missing.end() && *first <= run.last ? *first : -1;
}

// Rows `rows` of dem_rows, whose first row is grid row `first`.
value_grid rows_of_band(const value_grid& dem_rows, std::int32_t first, cell_span rows) {
    value_grid out(rows.last - rows.first + 1, dem_rows.cols());
    for (std::int32_t r = rows.first; r <= rows.last; ++r)
        std::copy_n(dem_rows.row(r - first), dem_rows.cols(), out.row(r - rows.first));
    return out;
}

// Reads the sources of the tiles `run` into `mine`, with each tile's lowest
// ground and the own tile's DEM rows. All the rows in one window; when that
// is refused, tile by tile, so that the message names the tile refused.
[[nodiscard]] bool read_run_of_tiles(message_log& ui, std::ostream& err,
                                     const project_parameters& p, const grid_header& header,
                                     const tile_plan& plan, cell_span run, const run_reading& how,
                                     std::vector<cone_source>& mine, tile_sources& out) {
    const cell_span rows{plan.rows_of(run.first).first, plan.rows_of(run.last).last};
    value_grid dem_rows;
    if (within_memory(
            ui, [&] { return read_tile_sources(ui, p, header, rows, dem_rows, mine, how); })) {
        for (std::int32_t t = run.first; t <= run.last; ++t) {
            const cell_span tile = plan.rows_of(t);
            out.lowest[static_cast<std::size_t>(t)] = lowest_cone_ground(
                dem_rows, {tile.first - rows.first, tile.last - rows.first}, header.nodata);
        }
        if (out.own_tile >= 0)
            out.own_dem = rows_of_band(dem_rows, rows.first, plan.rows_of(out.own_tile));
        return true;
    }
    (void)ui.take("");
    mine.clear();
    dem_rows = value_grid{};
    for (std::int32_t t = run.first; t <= run.last; ++t) {
        value_grid tile_rows;
        if (!within_memory(ui, [&] {
                return read_tile_sources(ui, p, header, plan.rows_of(t), tile_rows, mine, how);
            })) {
            err << ui.take(plan.name_of(t)) << std::flush;
            out.own_dem = value_grid{};
            return false;
        }
        out.lowest[static_cast<std::size_t>(t)] =
            lowest_cone_ground(tile_rows, {0, tile_rows.rows() - 1}, header.nodata);
        if (t == out.own_tile) out.own_dem = std::move(tile_rows);
    }
    return true;
}

[[nodiscard]] bool gather_sources(const mpi_job& job, message_log& ui, std::ostream& err,
                                  const project_parameters& p, const grid_header& header,
                                  const tile_plan& plan, const band_reach& reach,
                                  const std::vector<std::int32_t>& missing, const run_reading& how,
                                  tile_sources& out) {
    const std::int32_t tiles = plan.count();
    const cell_span run = read_tiles_of(tiles, job.rank(), job.size());
    out.lowest.assign(static_cast<std::size_t>(tiles), std::numeric_limits<float>::infinity());
    out.own_tile = own_tile_of(missing, run);
    std::vector<cone_source> mine;
    bool ok = true;
    if (!run.empty()) ok = read_run_of_tiles(ui, err, p, header, plan, run, how, mine, out);
    if (!job.all_ok(ok)) return false;

    job.lowest_of_all(out.lowest);
    std::vector<cone_source> all = job.gather_to_first(mine);
    mine = {};
    if (!job.is_first()) return true;
    const float lowest = *std::min_element(out.lowest.begin(), out.lowest.end());
    out.list = listed_sources(std::move(all), reach, lowest);
    return true;
}

// Computes and records one tile from the sources that reach it.
[[nodiscard]] bool compute_tile(message_log& ui, const project_parameters& p,
                                const grid_header& header, const tile_store& store, std::int32_t t,
                                const std::vector<cone_source>& sources, value_grid* held,
                                const run_reading& how) {
    const cell_span rows = store.plan().rows_of(t);
    value_grid dem;
    if (held) {
        dem = std::move(*held);
    } else {
        grid_header dem_header;
        if (!show_outcome(
                ui, read_grid_window(ui, dem, dem_header, file_name_of(p.dem_file_name),
                                     p.dem_file_name, rows.first, rows.last, how.dem_window())))
            return false;
        mark_empty_dem_cells(dem, dem_header, header.nodata);
    }
    coded_grid result;
    const cone_band_summary summary =
        compute_cone_band(dem, header, rows, sources, result, cone_parameters_of(p), how.threads);
    dem = value_grid{};
    if (t == induced_failure_tile()) {
        ui.show_message("failed on purpose (VELMORA_MPI_FAIL_TILE)", message_icon::critical);
        return false;
    }
    std::string error;
    if (!store.save(t, result, summary, error)) {
        ui.show_message(error, message_icon::none);
        return false;
    }
    return true;
}

// Computes the tiles the first process hands out as the processes become
// free (tile_dealer), each with the sources that reach it: the first
// process's own tiles on a thread of their own, while its calling thread
// answers the others. False when a tile of this process failed (its message
// written to err); a failure anywhere stops the handing out, the tiles being
// computed are finished and kept.
[[nodiscard]] bool compute_handed_tiles(const mpi_job& job, message_log& ui, std::ostream& err,
                                        const project_parameters& p, const grid_header& header,
                                        const tile_store& store,
                                        const std::vector<std::int32_t>& missing,
                                        const band_reach& reach, tile_sources& sources,
                                        const run_reading& how) {
    const tile_plan& plan = store.plan();
    const auto compute = [&](std::int32_t t, const std::vector<cone_source>& reaching) {
        value_grid* held = t == sources.own_tile ? &sources.own_dem : nullptr;
        const bool done = within_memory(
            ui, [&] { return compute_tile(ui, p, header, store, t, reaching, held, how); });
        sources.own_dem = value_grid{};
        if (!done) err << ui.take(plan.name_of(t)) << std::flush;
        return done;
    };
    bool ok = true;
    std::vector<cone_source> reaching;
    if (!job.is_first()) {
        for (std::int32_t t = job.ask_for_tile(false, reaching); t >= 0;
             t = job.ask_for_tile(!ok, reaching))
            ok = compute(t, reaching);
        return ok;
    }
    const auto reaching_of = [&](std::int32_t t) {
        return sources.list.reaching(reach, plan.rows_of(t),
                                     sources.lowest[static_cast<std::size_t>(t)]);
    };
    std::vector<std::int32_t> held(static_cast<std::size_t>(job.size()));
    for (int rank = 0; rank < job.size(); ++rank)
        held[static_cast<std::size_t>(rank)] =
            own_tile_of(missing, read_tiles_of(plan.count(), rank, job.size()));
    tile_dealer dealer(plan.count(), missing, held);
    const auto own_tiles = [&] {
        for (std::int32_t t = dealer.next(0); t >= 0; t = dealer.next(0)) {
            if (!compute(t, reaching_of(t))) {
                ok = false;
                dealer.stop();
            }
        }
    };
    if (job.size() == 1) {
        own_tiles();
        return ok;
    }
    std::thread own;
    try {
        own = std::thread(own_tiles);
    } catch (const std::system_error&) {
        // No thread of its own: the other processes take every tile.
    }
    for (int asking = job.size() - 1; asking > 0;) {
        int from = 0;
        if (job.next_request(from)) dealer.stop();
        const std::int32_t t = dealer.next(from);
        job.hand_out(from, t, t < 0 ? reaching : reaching_of(t));
        if (t < 0) --asking;
    }
    if (own.joinable()) own.join();
    return ok;
}

// The output's format as the writer takes it: by its name, Surfer when the
// name tells none.
int output_format_of(const std::string& path) {
    const int format = grid_format_of(path);
    return format == unknown_format ? surfer_format : format;
}

// The first process: the header from the tiles' summaries, then the output
// written through its temporary from the tiles: a GeoTIFF from one tile at a
// time, a text grid with the other processes (shared_text_rows).
[[nodiscard]] bool write_output(message_log& ui, const project_parameters& p, grid_header header,
                                const tile_store& store, const input_digests& inputs,
                                grid_row_source& rows) {
    std::vector<cone_band_summary> summaries(static_cast<std::size_t>(store.plan().count()));
    for (std::int32_t t = 0; t < store.plan().count(); ++t) {
        if (!store.summary(t, summaries[static_cast<std::size_t>(t)])) {
            ui.show_message(store.plan().name_of(t) + "cannot read " + store.path_of(t),
                            message_icon::none);
            return false;
        }
    }
    const cone_parameters parameters = cone_parameters_of(p);
    finish_banded_header(parameters, summaries, header);

    const std::string& path = p.output_file_name;
    const int format = output_format_of(path);
    grid_output output;
    if (!show_outcome(ui, open_for_output(path, output))) return false;
    // The records of how the result was made, as velmora-cli run writes them
    // (beside a GeoTIFF too, whose bytes stay those of one process).
    grid_write_options options;
    options.metadata = provenance_records(
        "run", run_parameter_records(p),
        {{"DEM", p.dem_file_name, inputs.dem}, {"SOURCES", p.source_file_name, inputs.sources}});
    options.records_beside = true;
    if (!show_outcome(ui,
                      write_grid_rows(ui, header, std::move(output), rows, path, format, options)))
        return false;
    store.remove_all();
    return true;
}

}  // namespace

int run_distributed(const run_request& request, std::ostream& err) {
    const mpi_job job;
    message_log ui;
    program_state state;

    // Every process opens the project and reads the grids' headers; they all
    // come to the same answer, which the first process reports.
    bool ok = command_open_file(state, ui, request.project) == command_status::done &&
              validate_state(state, ui);
    grid_header header;
    ok = ok && read_run_headers(ui, state.parameters, header);
    // A tile holds only its own rows of the DEM, and a sight line to a source
    // outside them would cross ground the tile never read.
    if (ok && state.parameters.line_of_sight != 0) {
        ui.show_message(state.parameters.project_file_name +
                            ": the line-of-sight option is not computed across processes; run "
                            "the project with velmora-cli run",
                        message_icon::critical, application_title);
        ok = false;
    }
    if (!ok) {
        if (job.is_first()) err << ui.take("") << std::flush;
        return 1;
    }
    const project_parameters& p = state.parameters;
    const tile_plan plan{header.nrows, request.tile_rows > 0
                                           ? request.tile_rows
                                           : even_tile_rows(header.nrows, job.size())};

    // The first process makes room for the tiles and reads the inputs for the
    // run's key on a thread of its own: on --resume it tells which tiles are
    // missing (those not recorded by a run with the same key, and those whose
    // files are not sound) before any is read; else every tile is, and the
    // key is needed only once the sources are read, to record the tiles.
    digest key{};
    input_digests inputs;
    std::optional<key_reading> key_of_run;
    std::string key_error;
    const auto take_key = [&] {
        bool taken = true;
        if (job.is_first()) {
            taken = key_of_run->result(key, inputs, key_error);
            if (!taken) err << "velmora-mpi: " << key_error << "\n" << std::flush;
        }
        if (!job.all_ok(taken)) return false;
        job.share(key.data(), static_cast<int>(key.size()));
        return true;
    };
    if (job.is_first()) {
        key_of_run.emplace(p, plan, header.ncols);
        ok = tile_store(p.output_file_name, key, plan, header.ncols).make_folder(key_error);
        if (!ok) err << "velmora-mpi: " << key_error << "\n" << std::flush;
    }
    if (!job.all_ok(ok)) return 1;
    std::vector<std::int32_t> missing;
    if (request.resume && !take_key()) return 1;
    const tile_store resumed(p.output_file_name, key, plan, header.ncols);
    if (job.is_first() || !request.resume) {
        for (std::int32_t t = 0; t < plan.count(); ++t) {
            std::string problem;
            const tile_state state =
                request.resume ? resumed.check(t, problem) : tile_state::missing;
            if (state == tile_state::sound) continue;
            missing.push_back(t);
            if (state != tile_state::missing)
                err << "velmora-mpi: " << plan.name_of(t) << resumed.path_of(t) << " " << problem
                    << "; it is computed again\n"
                    << std::flush;
        }
    }
    if (request.resume) job.share(missing);

    // The text grids' row indexes, made by all the processes together: each
    // then reads only the bytes of its rows.
    text_row_index dem_index, source_index;
    bool dem_indexed = false, sources_indexed = false;
    if (!index_rows_together(job, p.dem_file_name, request.threads, dem_index, dem_indexed, err) ||
        !index_rows_together(job, p.source_file_name, request.threads, source_index,
                             sources_indexed, err))
        return 1;
    const run_reading reading{dem_indexed ? &dem_index : nullptr,
                              sources_indexed ? &source_index : nullptr, request.threads};

    const band_reach reach(header, cone_parameters_of(p));
    tile_sources sources;
    if (!gather_sources(job, ui, err, p, header, plan, reach, missing, reading, sources)) return 1;
    if (!request.resume && !take_key()) return 1;
    const tile_store store(p.output_file_name, key, plan, header.ncols);

    ok = compute_handed_tiles(job, ui, err, p, header, store, missing, reach, sources, reading);
    sources = tile_sources{};
    if (!job.all_ok(ok)) {
        if (job.is_first())
            err << "velmora-mpi: stopped; " << p.output_file_name
                << " is left as it was, the finished tiles are kept for --resume\n"
                << std::flush;
        return 1;
    }

    const bool in_codes = result_in_codes(cone_mode_of(p.method, p.value_method));
    const bool text_output = output_format_of(p.output_file_name) != geotiff_format;
    if (job.is_first()) {
        stored_rows tiles(store, in_codes, ui);
        shared_text_rows shared(job, store, in_codes, ui, err, request.threads);
        grid_row_source& rows = text_output ? static_cast<grid_row_source&>(shared) : tiles;
        ok = within_memory(ui, [&] { return write_output(ui, p, header, store, inputs, rows); });
        if (text_output) shared.release_others();
        if (!ok) err << ui.take("") << std::flush;
    } else if (text_output) {
        ok = write_share_when_told(job, store, in_codes, err, request.threads);
    }
    return job.all_ok(ok) ? 0 : 1;
}

}  // namespace velmora::mpi
