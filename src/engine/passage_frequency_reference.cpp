/*
 * Adds up, for each cell of the grid, how often blocks pass it. Each source with a positive rate
 * spreads that rate over its search window, weighted by the share of cone slopes that reach the
 * target, and a further band does the same for each energy threshold. All sources add into one set
 * of double-precision sums, which is written to the single-precision bands only after the last
 * source. The header is finished last, because its maximum is read back from the first band.
 */
#include <cstdint>
#include <vector>

#include "engine/clear_sight_reference.h"
#include "engine/fast/cone_window.h"
#include "engine/passage_frequency.h"
#include "engine/passage_sums.h"
#include "engine/passage_terms.h"
#include "engine/source_codes.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

// Adds the passages of the source at (r, c), elevation z, over its window.
void follow_source(const frequency_setup& setup, const direction_sector& working,
                   const value_grid& dem, const grid_header& header, std::int32_t r, std::int32_t c,
                   float z, double rate, passage_sums& sums) {
    const cone_setup& cone = setup.cone;
    const search_window window = floor_window(cone, header, r, c, z);

    cone_pair pair;
    pair.k = cone.k;
    pair.zs = z + source_lift;
    const angle_window angles = angle_window_of(z, cone.floor, header);
    for (std::int32_t m = window.rows.first; m <= window.rows.last; ++m) {
        const float* ground = dem.row(m);
        pair.delta_y = cell_offset(m, r, header.dy);
        for (std::int32_t q = window.cols.first; q <= window.cols.last; ++q) {
            const float zt = ground[q];
            if (!below_source_headroom(z, zt) || is_nodata_cell(zt, header.nodata)) continue;
            pair.zt = zt;
            pair.delta_x = cell_offset(q, c, header.dx);
            // Written as a negated comparison so that a margin that is not a number rejects the
            // pair as well.
            if (!(reach_margin(pair) < 0)) continue;
            if (cone.directed && !within_sector(pair, working, cone.reference.limit)) continue;
            // The sight line runs over the DEM between both cells, so it is tested only for pairs
            // that passed the cone and sector tests.
            if (cone.line_of_sight &&
                !clear_sight_reference(dem, header, cone.sight_tolerance, r, c, m, q)) {
                continue;
            }
            // The pointer addresses the target's first band and the stride leads to its next ones;
            // with 100 columns, band 2 lies 200 doubles further on. The offsets are target minus
            // source.
            add_passage(setup, pair, angles, m - r, q - c, rate, sums.at(m, q), sums.stride());
        }
    }
}

}  // namespace

void passage_frequency_reference(const value_grid& dem, grid_header& header,
                                 const coded_grid& sources, const release_rates& rates,
                                 const frequency_parameters& parameters,
                                 std::vector<value_grid>& bands, progress_sink& progress) {
    const frequency_setup setup = make_frequency_setup(header, parameters);
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    // Holds the whole grid at once, since a source may add to rows above and below its own: 1000 x
    // 1000 cells with 3 bands take 24 MB.
    passage_sums sums(0, rows, cols, setup.bands);

    for (std::int32_t r = 0; r < rows; ++r) {
        const std::int32_t* codes = sources.codes.row(r);
        const float* ground = dem.row(r);
        for (std::int32_t c = 0; c < cols; ++c) {
            if (!is_source_code(codes[c])) continue;
            const float z = ground[c];
            if (is_nodata_cell(z, header.nodata)) continue;
            const double rate = rates.at(r, c);
            // Also drops a rate that is not a number, which would otherwise spoil every sum it
            // touched.
            if (!(rate > 0)) continue;
            const direction_sector working = setup.cone.per_source
                                                 ? sector_of_source(setup.cone.reference, codes[c])
                                                 : setup.cone.reference;
            follow_source(setup, working, dem, header, r, c, z, rate, sums);
        }
        progress.show_progress(row_progress_text("Frequency Nb line: ", r, rows),
                               rounded_row_position(r, rows), true);
    }
    // The bands must have their size before finish_rows writes into them by row.
    start_frequency_bands(header, setup.bands, bands);
    sums.finish_rows(dem, header, bands);
    finish_frequency_header(header, bands);
}

}  // namespace velmora
