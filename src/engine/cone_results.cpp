/*
 * Frames a propagation: start_cone_results sizes the result before the pass, and
 * finish_cone_results fills it afterwards row by row through finish_result_row. The running
 * maximum starts from the pass's own and grows with the row answers, then becomes the header's
 * zmax.
 */
#include "engine/cone_results.h"

#include "engine/cone_result_row.h"
#include "grids/markers.h"
#include "platform/row_progress.h"

namespace velmora {

void start_cone_results(cone_mode mode, const grid_header& header, coded_grid& result) {
    if (result_in_codes(mode)) {
        result.ready = true;
        result.codes.resize(header.nrows, header.ncols, 0);
    } else {
        result.ready = false;
        result.values.resize(header.nrows, header.ncols, 0.0f);
    }
}

void finish_cone_results(const cone_setup& setup, cone_accumulators& work, const value_grid& dem,
                         grid_header& header, coded_grid& result, progress_sink& progress) {
    progress.show_progress("", 0, true);
    const std::int32_t rows = header.nrows;
    const bool in_codes = result_in_codes(setup.mode);
    const bool mean = is_mean_mode(setup.mode);
    float running_max = work.running_max;
    for (std::int32_t r = 0; r < rows; ++r) {
        // Outside the mean modes start_accumulators leaves the contributions released, so no row
        // is asked of them.
        const accumulator_row row{work.sums.row(r), mean ? work.contributions.row(r) : nullptr,
                                  dem.row(r)};
        // Rows without a further value answer -infinity, which changes nothing here.
        keep_larger(running_max, finish_result_row(setup, row, header.ncols,
                                                   in_codes ? result.codes.row(r) : nullptr,
                                                   in_codes ? nullptr : result.values.row(r)));
        progress.show_progress(row_progress_text("Nb line: ", r, rows),
                               truncated_row_position(r, rows), true);
    }
    header.zmin = empty_marker;
    // Must follow the loop, as mean values enter the maximum only there.
    header.zmax = largest_result(setup, running_max);
    // The rows above point into these grids, so they are freed only after the last one.
    work.sums.release();
    work.contributions.release();
}

}  // namespace velmora
