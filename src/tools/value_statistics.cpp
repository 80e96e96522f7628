/*
 * Picks the valid cells of a grid and derives count, area, median, 95th percentile and histogram
 * from them. The valid values are copied into one vector, which the selection helpers reorder in
 * place instead of sorting it. Each helper that looks up a following rank depends on the partition
 * left by the selection just before it.
 */
#include "tools/value_statistics.h"

#include <algorithm>
#include <cmath>

#include "grids/markers.h"

namespace velmora {

bool is_valid_cell(float value, double nodata, cell_kind kind) {
    if (!std::isfinite(value)) return false;
    if (value == cell_nodata(nodata) || value >= surfer_blank) return false;
    // An elevation grid may hold the empty marker as a real height, so only result grids reject
    // it.
    return kind == cell_kind::elevation || !is_empty_value(value);
}

namespace {

// The k-th smallest of the values (k from 0), the values left partitioned
// around it; the (k + 1)-th, when asked for, the smallest of those above.
double kth_smallest(std::vector<float>& values, std::size_t k) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// Valid only straight after kth_smallest with the same k, when everything behind position k is at
// least as large. At the last rank there is no next value, so the k-th itself is returned.
double next_smallest(const std::vector<float>& partitioned, std::size_t k) {
    if (k + 1 >= partitioned.size()) return partitioned[k];
    return *std::min_element(partitioned.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                             partitioned.end());
}

// Linear interpolation between the ordered values around rank q * (n - 1).
double quantile_of(std::vector<float>& values, double q) {
    // Eleven values at q = 0.95 give rank 9.5: halfway between the values of rank 9 and 10. The
    // values must not be empty, or size() - 1 wraps around.
    const double rank = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const double low = kth_smallest(values, below);
    const double high = next_smallest(values, below);
    const double part = rank - static_cast<double>(below);
    return low + (high - low) * part;
}

}  // namespace

value_statistics statistics_of(const value_grid& values, const grid_header& header, cell_kind kind,
                               int histogram_bins) {
    return statistics_of(values, header, kind, {}, histogram_bins);
}

value_statistics statistics_of(const value_grid& values, const grid_header& header, cell_kind kind,
                               const std::vector<bool>& left_out, int histogram_bins) {
    // The values as floats, which hold them exactly; no sort, only the
    // order statistics asked for.
    std::vector<float> valid;
    std::size_t apart = 0;
    // Flags count only when there is one per cell; the empty list passed by the shorter overload
    // therefore leaves nothing out.
    const bool flags = left_out.size() == values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float v = values.data()[i];
        if (!is_valid_cell(v, header.nodata, kind)) continue;
        if (flags && left_out[i])
            ++apart;
        else
            valid.push_back(v);
    }
    value_statistics s;
    s.left_out = apart;
    s.cells = valid.size();
    s.area_m2 = static_cast<double>(s.cells) * std::fabs(header.dx * header.dy);
    s.area_ha = s.area_m2 / 10000.0;
    // With no valid cell the figures stay 0 and the histogram has no bins at all.
    if (valid.empty()) return s;

    const auto [lowest, highest] = std::minmax_element(valid.begin(), valid.end());
    s.minimum = *lowest;
    s.maximum = *highest;
    const std::size_t n = valid.size();
    if (n % 2 == 1) {
        s.median = kth_smallest(valid, n / 2);
    } else {
        // For four values this selects rank 1 and then takes the smallest above it, rank 2. The
        // selection must come first.
        const double below = kth_smallest(valid, n / 2 - 1);
        s.median = (below + next_smallest(valid, n / 2 - 1)) / 2.0;
    }
    s.percentile_95 = quantile_of(valid, 0.95);

    const int bins = std::max(1, histogram_bins);
    const double width = (s.maximum - s.minimum) / bins;
    s.histogram.resize(static_cast<std::size_t>(bins));
    for (int b = 0; b < bins; ++b) {
        s.histogram[b].low = s.minimum + width * b;
        // The last edge is set to the maximum itself, as the computed one could miss it by a
        // rounding error.
        s.histogram[b].high = b + 1 == bins ? s.maximum : s.minimum + width * (b + 1);
    }
    for (const double v : valid) {
        // Equal values give zero width and all go to bin 0. The maximum computes to one past the
        // end, 10 for ten bins, and the clamp puts it into bin 9.
        int b = width > 0 ? static_cast<int>((v - s.minimum) / width) : 0;
        b = std::clamp(b, 0, bins - 1);
        ++s.histogram[b].cells;
    }
    return s;
}

}  // namespace velmora
