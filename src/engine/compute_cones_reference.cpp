/*
 * Visits the source cells row by row and tests every cell of each one's search window against its
 * cone. What the sources give is gathered in shared accumulators, and the result grid is completed
 * from them only after the last source. Setup must precede everything else, since it fixes the
 * mode, the floor and the tests that apply.
 */
#include <cstdint>

#include "engine/clear_sight_reference.h"
#include "engine/compute_cones.h"
#include "engine/cone_accumulators.h"
#include "engine/cone_results.h"
#include "engine/cone_setup.h"
#include "engine/fast/cone_window.h"
#include "engine/reach_angle.h"
#include "engine/source_codes.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

// Follows the cone of the source at (r, c), elevation z, over its window.
void propagate_source(const cone_setup& setup, const direction_sector& working,
                      const value_grid& dem, const grid_header& header, std::int32_t r,
                      std::int32_t c, float z, cone_accumulators& work) {
    const search_window window = floor_window(setup, header, r, c, z);

    // The slope factor and source height hold for the whole window, delta_y for a row, and zt and
    // delta_x for one cell.
    cone_pair pair;
    pair.k = setup.k;
    pair.zs = z + source_lift;
    const angle_window angles = angle_window_of(z, setup.floor, header);
    for (std::int32_t m = window.rows.first; m <= window.rows.last; ++m) {
        const float* ground = dem.row(m);
        float* sums = work.sums.row(m);
        std::int32_t* counts = is_mean_mode(setup.mode) ? work.contributions.row(m) : nullptr;
        pair.delta_y = cell_offset(m, r, header.dy);
        for (std::int32_t q = window.cols.first; q <= window.cols.last; ++q) {
            // In reach mode one source is enough, so a cell already reached skips the remaining
            // tests.
            if (setup.mode == cone_mode::reach && sums[q] > 0) continue;
            const float zt = ground[q];
            if (!below_source_headroom(z, zt) || is_nodata_cell(zt, header.nodata)) continue;
            pair.zt = zt;
            pair.delta_x = cell_offset(q, c, header.dx);
            if (!(reach_margin(pair) < 0)) continue;
            if (setup.directed && !within_sector(pair, working, setup.reference.limit)) continue;
            // Walks the whole line between the two cells, so it comes after the cheaper tests have
            // thinned out the targets.
            if (setup.line_of_sight &&
                !clear_sight_reference(dem, header, setup.sight_tolerance, r, c, m, q)) {
                continue;
            }
            if (setup.mode == cone_mode::reach_angle) {
                // Keeps an angle per cell instead of a contribution, hence the early continue.
                record_reach_angle(pair_steepness(pair, angles, m - r, q - c), sums[q]);
                continue;
            }
            record_contribution(setup.mode, pair, sums[q], counts ? counts + q : nullptr,
                                work.running_max);
        }
    }
}

}  // namespace

void compute_cones_reference(const value_grid& dem, grid_header& header, const coded_grid& sources,
                             coded_grid& result, const cone_parameters& parameters,
                             progress_sink& progress) {
    // Made while the header still holds the prepared zmin, which is -1 once the results are
    // finished.
    const cone_setup setup = make_cone_setup(header, parameters);
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    start_cone_results(setup.mode, header, result);
    cone_accumulators work;
    start_accumulators(work, setup.mode, rows, cols);

    for (std::int32_t r = 0; r < rows; ++r) {
        const std::int32_t* codes = sources.codes.row(r);
        const float* ground = dem.row(r);
        for (std::int32_t c = 0; c < cols; ++c) {
            if (!is_source_code(codes[c])) continue;
            const float z = ground[c];
            // A source on empty ground has no elevation to start a cone from.
            if (is_nodata_cell(z, header.nodata)) continue;
            // With directions per source, the code itself is the azimuth that turns the reference
            // sector.
            const direction_sector working =
                setup.per_source ? sector_of_source(setup.reference, codes[c]) : setup.reference;
            propagate_source(setup, working, dem, header, r, c, z, work);
        }
        progress.show_progress(row_progress_text("Nb line: ", r, rows),
                               rounded_row_position(r, rows), true);
    }
    finish_cone_results(setup, work, dem, header, result, progress);
}

}  // namespace velmora
