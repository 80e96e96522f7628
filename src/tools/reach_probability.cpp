/*
 * Turns a grid of reach angles into a grid of probabilities by asking, cell by cell, what share of
 * a slope distribution lies below the angle. The same share, taken at the lowest angle a map
 * starts from, tells angle_floor_problem whether the map leaves out too much of the distribution.
 * reach_probability updates the caller's header along with the grid it fills.
 */
#include "tools/reach_probability.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "grids/markers.h"
#include "grids/number_text.h"
#include "platform/row_progress.h"

namespace velmora {

namespace {

bool is_slope(double v) { return v >= 0 && v <= 90; }

}  // namespace

double angle_floor_needed(const slope_distribution& d) {
    // A normal shape with first 34 and second 2 gives 34 - 4 * 2 = 26; any other shape starts at
    // first itself.
    const double lowest =
        d.shape == slope_distribution::kind::normal ? d.first - 4 * d.second : d.first;
    return std::max(1.0, std::floor(lowest * 10) / 10);
}

std::string angle_floor_problem(double floor, const slope_distribution& d,
                                const std::string& map_name) {
    const double below = probability_of_reach(floor, d);
    const double needed = angle_floor_needed(d);
    // Both comparisons are negated, so a NaN share or floor ends here with no message instead of a
    // refusal.
    if (!(below > largest_weight_below_floor) || !(floor > needed)) return {};
    return map_name + ": the angle map starts at a cone slope of " + short_form(floor) +
           "\u00b0, but " + format_pattern(below * 100, "#0.0") +
           " % of the distribution lies below it; make the angle map from " + short_form(needed) +
           "\u00b0 (velmora-cli angles --min-angle " + short_form(needed) + ")";
}

std::int64_t reach_probability(const value_grid& angles, grid_header& header,
                               const slope_distribution& d, value_grid& probabilities,
                               progress_sink& progress) {
    std::int64_t no_slope = 0;
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    probabilities.resize(rows, cols, empty_marker);
    float largest = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        const float* in = angles.row(r);
        float* out = probabilities.row(r);
        for (std::int32_t c = 0; c < cols; ++c) {
            const float a = in[c];
            // A skipped cell keeps the empty_marker that resize put there.
            if (is_nodata_cell(a, header.nodata) || a == empty_marker) continue;
            if (!is_slope(a)) {
                ++no_slope;
                continue;
            }
            out[c] = static_cast<float>(probability_of_reach(a, d));
            // Starting from 0 keeps zmax at 0 when no cell gets a probability.
            if (largest < out[c]) largest = out[c];
        }
        progress.show_progress(row_progress_text("Probability Nb line: ", r, rows),
                               rounded_row_position(r, rows), true);
    }
    header.zmin = empty_marker;
    header.zmax = largest;
    return no_slope;
}

}  // namespace velmora
