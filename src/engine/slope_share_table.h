#pragma once
#include <vector>

#include "engine/slope_distribution.h"

namespace velmora {

// The normal share P(β ≤ atan(v)) as a function of the tangent v of the
// steepest slope, tabulated once per distribution: at evenly spaced tangents
// v0 + i·h the exact share and its slope, and between them the cubic Hermite
// curve through both. The step keeps h·dz/dv at most `table_step` (z the
// standardised slope), so the curve departs from the exact share by less
// than 1e-13 (beside the rounding of the exact share itself, up to 1e-13 for
// the narrowest spreads); tangents outside the table take the exact share. The same
// arithmetic in the same order for every caller: the engines that use it
// give the same bits.
class slope_share_table {
  public:
    slope_share_table() = default;
    // lowest: the slope [degrees] the table starts at, or nine deviations
    // below the mean (but not below 0.5°) when that is lower; the table ends where
    // the share is 1 in every double, at 80° or after `most_nodes` nodes,
    // whichever comes first. No table for a uniform distribution.
    slope_share_table(const slope_distribution& d, double lowest);

    [[nodiscard]] double share(double tangent) const;

    [[nodiscard]] double first_tangent() const { return first_; }
    [[nodiscard]] double last_tangent() const { return last_; }

    static constexpr double table_step = 0.002;
    static constexpr int most_nodes = 1 << 16;

  private:
    slope_distribution d_;
    double first_ = 0;
    double last_ = -1;  // no table: every tangent takes the exact share
    double step_ = 1;
    double per_step_ = 1;                // 1 / step_
    std::vector<double> values_;         // share at each node
    std::vector<double> scaled_slopes_;  // d share / dv at each node, times the step
};

}  // namespace velmora
