#include "tools/reach_probability.h"

#include <cmath>
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "engine/row_progress.h"
#include "grids/markers.h"

namespace velmora {

namespace {

bool is_slope(double v) { return v >= 0 && v <= 90; }

}  // namespace

void reach_probability(const value_grid& angles, grid_header& header, const slope_distribution& d,
                       value_grid& probabilities, progress_sink& progress) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    probabilities.resize(rows, cols, empty_marker);
    float largest = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        const float* in = angles.row(r);
        float* out = probabilities.row(r);
        for (std::int32_t c = 0; c < cols; ++c) {
            const float a = in[c];
            if (is_nodata_cell(a, header.nodata) || !is_slope(a)) continue;
            out[c] = static_cast<float>(probability_of_reach(a, d));
            if (largest < out[c]) largest = out[c];
        }
        progress.show_progress(row_progress_text("Probability Nb line: ", r, rows),
                               rounded_row_position(r, rows), true);
    }
    header.zmin = empty_marker;
    header.zmax = largest;
}

}  // namespace velmora
