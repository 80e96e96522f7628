#include "engine/fast/fast_result_rows.h"

#include "engine/cone_result_row.h"
#include "grids/markers.h"

namespace velmora {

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
