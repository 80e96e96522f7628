#include "engine/fast/fast_result_rows.h"

#include "engine/cone_result_row.h"
#include "grids/markers.h"

namespace velmora {
namespace {

// The modes whose largest result follows from the largest accumulator value
// ever recorded. Their accumulators only grow, so that value is the largest
// accumulator at the end, whichever pairs recorded it.
bool takes_running_max(cone_mode mode) {
    return mode == cone_mode::count || mode == cone_mode::max_energy ||
           mode == cone_mode::max_velocity || mode == cone_mode::envelope;
}

}  // namespace

void finish_fast_rows(const cone_setup& setup, const fast_accumulators& work, const value_grid& dem,
                      coded_grid& result, cell_span rows, float* row_maxima) {
    const bool in_codes = result_in_codes(setup.mode);
    const bool mean = is_mean_mode(setup.mode);
    const std::int32_t cols = work.sums.cols();
    for (std::int32_t r = rows.first; r <= rows.last; ++r) {
        const accumulator_row row{work.sums.row(r), mean ? work.contributions.row(r) : nullptr,
                                  dem.row(r)};
        row_maxima[r] =
            finish_result_row(setup, row, cols, in_codes ? result.codes.row(r) : nullptr,
                              in_codes ? nullptr : result.values.row(r));
        if (takes_running_max(setup.mode)) {
            for (std::int32_t c = 0; c < cols; ++c) keep_larger(row_maxima[r], row.sums[c]);
        }
    }
}

void finish_fast_header(const cone_setup& setup, float pass_max,
                        const std::vector<float>& row_maxima, grid_header& header) {
    float running_max = pass_max;
    for (const float m : row_maxima) keep_larger(running_max, m);
    header.zmin = empty_marker;
    header.zmax = largest_result(setup, running_max);
}

}  // namespace velmora
