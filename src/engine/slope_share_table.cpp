#include "engine/slope_share_table.h"

#include <algorithm>
#include <cmath>

#include "engine/cone_arithmetic.h"

namespace velmora {

namespace {

// Beyond this slope the tangent grows too fast for an even spacing.
constexpr double steepest_tabulated = 80.0;
constexpr double certain_deviations = 9.0;

double exact_share(double tangent, const slope_distribution& d) {
    return probability_of_reach(std::atan(tangent) / radians_per_degree(), d);
}

}  // namespace

slope_share_table::slope_share_table(const slope_distribution& d, double lowest) : d_(d) {
    if (d.shape != slope_distribution::kind::normal || !(d.second > 0)) return;
    const double top = std::min(d.first + certain_deviations * d.second, steepest_tabulated);
    // The energy bands bound pairs below the lowest slope followed too: the
    // table reaches down to where the share is below 1e-18.
    const double start = std::min(lowest, std::max(d.first - certain_deviations * d.second, 0.5));
    if (!(start < top)) return;
    const double degrees_per_radian = 1.0 / radians_per_degree();
    first_ = std::tan(start * radians_per_degree());
    double last = std::tan(top * radians_per_degree());
    // dz/dv = (180/π) / (S·(1 + v²)) is largest at the first tangent.
    step_ = table_step * d.second * (1.0 + first_ * first_) / degrees_per_radian;
    const double wanted = std::ceil((last - first_) / step_);
    const int nodes = static_cast<int>(std::min(wanted, static_cast<double>(most_nodes - 1))) + 1;
    last = first_ + (nodes - 1) * step_;
    per_step_ = 1.0 / step_;
    values_.resize(static_cast<std::size_t>(nodes));
    scaled_slopes_.resize(static_cast<std::size_t>(nodes));
    const double density = 1.0 / (d.second * std::sqrt(2.0 * std::acos(-1.0)));
    for (int i = 0; i < nodes; ++i) {
        const double v = first_ + i * step_;
        const double z = (std::atan(v) * degrees_per_radian - d.first) / d.second;
        values_[static_cast<std::size_t>(i)] = exact_share(v, d);
        scaled_slopes_[static_cast<std::size_t>(i)] =
            density * std::exp(-0.5 * z * z) * degrees_per_radian / (1.0 + v * v) * step_;
    }
    // The last interval must end at a node.
    last_ = first_ + (nodes - 1) * step_;
    if (nodes < 2) last_ = -1;
}

double slope_share_table::share(double tangent) const {
    if (!(tangent >= first_ && tangent < last_)) return exact_share(tangent, d_);
    const double x = (tangent - first_) * per_step_;
    std::size_t i = static_cast<std::size_t>(x);
    if (i + 1 >= values_.size()) i = values_.size() - 2;
    const double t = x - static_cast<double>(i);
    const double f0 = values_[i];
    const double f1 = values_[i + 1];
    const double g0 = scaled_slopes_[i];
    const double g1 = scaled_slopes_[i + 1];
    // Hermite form: f0 + t·(g0 + t·(a + t·b)).
    const double a = 3.0 * (f1 - f0) - 2.0 * g0 - g1;
    const double b = 2.0 * (f0 - f1) + g0 + g1;
    return f0 + t * (g0 + t * (a + t * b));
}

}  // namespace velmora
