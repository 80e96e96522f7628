#include "tools/reach_probability.h"

#include <cmath>
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "engine/row_progress.h"
#include "grids/markers.h"
#include "grids/number_text.h"

namespace velmora {

namespace {

bool is_slope(double v) { return v >= 0 && v <= 90; }

}  // namespace

std::optional<std::string> distribution_problem(const slope_distribution& d) {
    if (d.shape == slope_distribution::kind::normal) {
        if (!is_slope(d.first))
            return "Mean cone slope " + short_form(d.first) +
                   ": it must lie between 0 and 90 degrees";
        if (!(d.second > 0))
            return "Standard deviation " + short_form(d.second) + ": it must be above 0";
        if (!std::isfinite(d.second)) return "Standard deviation: it must be a finite number";
        return std::nullopt;
    }
    if (!is_slope(d.first) || !is_slope(d.second))
        return "Cone slope range " + short_form(d.first) + ":" + short_form(d.second) +
               ": both slopes must lie between 0 and 90 degrees";
    if (d.first > d.second)
        return "Cone slope range " + short_form(d.first) + ":" + short_form(d.second) +
               ": the first slope must not be above the second";
    return std::nullopt;
}

double probability_of_reach(double angle, const slope_distribution& d) {
    if (d.shape == slope_distribution::kind::normal) {
        return 0.5 * std::erfc(-(angle - d.first) / (d.second * std::sqrt(2.0)));
    }
    if (angle >= d.second) return 1.0;
    if (angle < d.first) return 0.0;
    return (angle - d.first) / (d.second - d.first);
}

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
