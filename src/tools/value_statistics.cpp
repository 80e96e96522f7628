#include "tools/value_statistics.h"

#include <algorithm>
#include <cmath>

#include "grids/markers.h"

namespace velmora {

bool is_valid_cell(float value, double nodata, cell_kind kind) {
    if (!std::isfinite(value)) return false;
    if (value == cell_nodata(nodata) || value >= surfer_blank) return false;
    return kind == cell_kind::elevation || !is_empty_value(value);
}

namespace {

// Linear interpolation between the sorted values around rank q * (n - 1).
double quantile_of(const std::vector<double>& sorted, double q) {
    const double rank = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double part = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * part;
}

}  // namespace

value_statistics statistics_of(const value_grid& values, const grid_header& header, cell_kind kind,
                               int histogram_bins) {
    return statistics_of(values, header, kind, {}, histogram_bins);
}

value_statistics statistics_of(const value_grid& values, const grid_header& header, cell_kind kind,
                               const std::vector<bool>& left_out, int histogram_bins) {
    std::vector<double> valid;
    std::size_t apart = 0;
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
    if (valid.empty()) return s;

    std::sort(valid.begin(), valid.end());
    const std::size_t n = valid.size();
    s.minimum = valid.front();
    s.maximum = valid.back();
    s.median = n % 2 == 1 ? valid[n / 2] : (valid[n / 2 - 1] + valid[n / 2]) / 2.0;
    s.percentile_95 = quantile_of(valid, 0.95);

    const int bins = std::max(1, histogram_bins);
    const double width = (s.maximum - s.minimum) / bins;
    s.histogram.resize(static_cast<std::size_t>(bins));
    for (int b = 0; b < bins; ++b) {
        s.histogram[b].low = s.minimum + width * b;
        s.histogram[b].high = b + 1 == bins ? s.maximum : s.minimum + width * (b + 1);
    }
    for (const double v : valid) {
        int b = width > 0 ? static_cast<int>((v - s.minimum) / width) : 0;
        b = std::clamp(b, 0, bins - 1);
        ++s.histogram[b].cells;
    }
    return s;
}

}  // namespace velmora
