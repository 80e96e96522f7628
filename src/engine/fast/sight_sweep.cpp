#include "engine/fast/sight_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/cone_arithmetic.h"

namespace velmora {
namespace {

constexpr double none = -std::numeric_limits<double>::infinity();
// Bins per unit of t for each step out: the bounds of step k hold over half
// its centres' spacing.
constexpr std::int64_t bins_per_step = 2;
// And never fewer than these, for the nearest steps, whose ground counts most.
constexpr std::int64_t fewest_bins = 128;

std::int64_t floor_of(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

sight_sweep::sight_sweep(const value_grid& dem, const grid_header& header, double tolerance,
                         std::int32_t row, std::int32_t col)
    : dem_(dem),
      nodata_(header.nodata),
      tolerance_(tolerance),
      row_(row),
      col_(col),
      zs_(dem(row, col)) {}

void sight_sweep::sweep(const std::vector<target>& targets, bool where_cheaper) {
    // The answers over the targets' bounding box.
    window_ = {{0, -1}, {0, -1}};
    for (const target& t : targets) {
        if (window_.rows.empty()) {
            window_ = {{t.row, t.row}, {t.col, t.col}};
            continue;
        }
        window_.rows = {std::min(window_.rows.first, t.row), std::max(window_.rows.last, t.row)};
        window_.cols = {std::min(window_.cols.first, t.col), std::max(window_.cols.last, t.col)};
    }
    width_ = static_cast<std::size_t>(window_.cols.last - window_.cols.first + 1);
    answers_.assign(
        window_.rows.empty()
            ? 0
            : static_cast<std::size_t>(window_.rows.last - window_.rows.first + 1) * width_,
        sight_answer::undecided);
    // East, west (with the diagonals), north, south: each target in one.
    const quarter ways[] = {
        {0, 1, 1, 0, true}, {0, -1, 1, 0, true}, {1, 0, 0, 1, false}, {-1, 0, 0, 1, false}};
    for (const quarter& way : ways) {
        steps_.clear();
        for (const target& t : targets) {
            const std::int32_t u = t.col - col_;
            const std::int32_t v = t.row - row_;
            const std::int32_t along = way.main_cols != 0 ? u * way.main_cols : v * way.main_rows;
            const std::int32_t across = way.main_cols != 0 ? v : u;
            const std::int32_t reach = way.diagonal ? along : along - 1;
            if (along == 0 && across == 0 && way.diagonal && way.main_cols > 0) {
                answer_at(way, 0, 0) = sight_answer::clear;
                continue;
            }
            if (along < 1 || across < -reach || across > reach) continue;
            steps_.push_back({along, across});
        }
        if (steps_.empty()) continue;
        std::sort(steps_.begin(), steps_.end());
        steps_.erase(std::unique(steps_.begin(), steps_.end()), steps_.end());
        if (!where_cheaper || worth_sweeping()) sweep_quarter(way);
    }
}

bool sight_sweep::worth_sweeping() const {
    // The bins the sweep would fill, about the steps' count squared times
    // the span of directions, against the crossings a walk to each target
    // would pass at most (a walk ends at its first blocking crossing, and
    // the sweep leaves some targets to it all the same: measured on the
    // benchmark's ground, a fifth): the few targets of a wide fan are walked.
    double lowest = 1;
    double highest = -1;
    double walked = 0;
    for (const auto& [k, w] : steps_) {
        const double t = static_cast<double>(w) / k;
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
        walked += k;
    }
    const double last = steps_.back().first;
    const double span = std::max(highest - lowest, 1.0 / last);
    const double near = static_cast<double>(fewest_bins) * std::min(last, 64.0);
    return 5 * span * (last * last + near) < walked;
}

void sight_sweep::sweep_quarter(const quarter& way) {
    const bool by_columns = way.main_cols != 0;
    const std::int32_t last_step = steps_.back().first;
    // The grid's own bounds across, as offsets from the source.
    const std::int32_t across_low = by_columns ? -row_ : -col_;
    const std::int32_t across_high = by_columns ? dem_.rows() - 1 - row_ : dem_.cols() - 1 - col_;

    // Per step k, the directions w / n of the targets beyond it, lowest
    // and highest.
    struct fraction {
        std::int64_t w, n;
    };
    const auto below = [](fraction a, fraction b) { return a.w * b.n < b.w * a.n; };
    lowest_.assign(static_cast<std::size_t>(last_step) + 1, {0, 0});
    highest_.assign(static_cast<std::size_t>(last_step) + 1, {0, 0});
    {
        bool any = false;
        fraction lo{0, 1};
        fraction hi{0, 1};
        std::size_t next = steps_.size();
        for (std::int32_t k = last_step - 1; k >= 1; --k) {
            // The targets of step k + 1.
            while (next > 0 && steps_[next - 1].first == k + 1) {
                --next;
                const fraction a{steps_[next].second, k + 1};
                if (!any || below(a, lo)) lo = a;
                if (!any || below(hi, a)) hi = a;
                any = true;
            }
            if (any) {
                lowest_[static_cast<std::size_t>(k)] = {lo.w, lo.n};
                highest_[static_cast<std::size_t>(k)] = {hi.w, hi.n};
            }
        }
    }
    // B bins per unit of t, 2B over -1 .. 1: bin i (−B <= i < B) from i / B
    // to (i + 1) / B, at least bins_per_step·k of them for step k.
    std::int64_t bins = 0;
    const auto bin_of = [&](std::int64_t w, std::int64_t n) {
        return std::clamp<std::int64_t>(floor_of(w * bins, n), -bins, bins - 1);
    };
    upper_.clear();
    lower_.clear();
    const double lifted = static_cast<double>(zs_) + tolerance_;
    const double source = static_cast<double>(zs_);
    std::size_t asked = 0;
    for (std::int32_t k = 1; k <= last_step; ++k) {
        // Bins fine enough for step k, each finer bin starting with the
        // bounds of the coarser one it lies in.
        if (bins < std::max(fewest_bins, bins_per_step * k)) {
            const std::int64_t finer = std::max({2 * bins, bins_per_step * k, fewest_bins});
            const std::int64_t split = bins == 0 ? 1 : finer / bins;
            const std::int64_t wanted = bins == 0 ? finer : bins * split;
            spare_upper_.assign(static_cast<std::size_t>(2 * wanted), none);
            spare_lower_.assign(static_cast<std::size_t>(2 * wanted), none);
            for (std::size_t i = 0; i < upper_.size(); ++i) {
                for (std::int64_t j = 0; j < split; ++j) {
                    spare_upper_[i * static_cast<std::size_t>(split) +
                                 static_cast<std::size_t>(j)] = upper_[i];
                    spare_lower_[i * static_cast<std::size_t>(split) +
                                 static_cast<std::size_t>(j)] = lower_[i];
                }
            }
            upper_.swap(spare_upper_);
            lower_.swap(spare_lower_);
            bins = wanted;
        }
        // The targets of step k against the bounds of the steps before.
        for (; asked < steps_.size() && steps_[asked].first == k; ++asked) {
            const std::int32_t x = steps_[asked].second;
            sight_answer& a = answer_at(way, k, x);
            if (k == 1) {
                a = sight_answer::clear;  // neighbours see each other
                continue;
            }
            const float zt = *cell(way, k, x);
            const auto i = static_cast<std::size_t>(bin_of(x, k) + bins);
            const double slope = (static_cast<double>(zt) - source) / k;
            const double margin = 1e-12 * (size_ + std::fabs(source) +
                                           std::fabs(static_cast<double>(zt)) + tolerance_);
            if (upper_[i] < slope - margin) {
                a = sight_answer::clear;
            } else if (lower_[i] > slope + margin) {
                a = sight_answer::blocked;
            }
        }
        if (k == last_step) break;

        // Step k joins the bounds over the bins still needed.
        const double per_step = 1.0 / k;
        const auto& lo = lowest_[static_cast<std::size_t>(k)];
        const auto& hi = highest_[static_cast<std::size_t>(k)];
        if (lo.n == 0) continue;  // no target beyond
        const std::int64_t from = bin_of(lo.w, lo.n);
        const std::int64_t to = bin_of(hi.w, hi.n);
        // The slope at each bin end from..to + 1: at y = k·i / B across,
        // b + e / B with 0 <= e < B.
        const std::size_t ends = static_cast<std::size_t>(to - from + 2);
        at_ends_.resize(ends);
        std::int64_t b = floor_of(static_cast<std::int64_t>(k) * from, bins);
        std::int64_t e = static_cast<std::int64_t>(k) * from - b * bins;
        // Per bin, b and e at its lower end, for the centre inside.
        const std::int64_t first_b = b;
        const std::int64_t first_e = e;
        for (std::size_t n = 0; n < ends; ++n) {
            double slope = none;  // no ground there
            if (b >= across_low && b <= across_high && (e == 0 || b + 1 <= across_high)) {
                const float g0 = *cell(way, k, static_cast<std::int32_t>(b));
                const float g1 = e == 0 ? g0 : *cell(way, k, static_cast<std::int32_t>(b + 1));
                if (!std::isnan(g0) && !std::isnan(g1) && !is_nodata_cell(g0, nodata_) &&
                    !is_nodata_cell(g1, nodata_)) {
                    size_ = std::max({size_, std::fabs(static_cast<double>(g0)),
                                      std::fabs(static_cast<double>(g1))});
                    const double g = static_cast<double>(g0) +
                                     (static_cast<double>(e) / static_cast<double>(bins)) *
                                         (static_cast<double>(g1) - static_cast<double>(g0));
                    slope = (g - lifted) * per_step;
                }
            }
            at_ends_[n] = slope;
            e += k;
            if (e >= bins) {
                e -= bins;
                ++b;
            }
        }
        b = first_b;
        e = first_e;
        for (std::int64_t i = from; i <= to; ++i) {
            const auto n = static_cast<std::size_t>(i - from);
            double high = std::max(at_ends_[n], at_ends_[n + 1]);
            // An end without ground leaves the lower bound as it is. A
            // centre inside without ground has one end without ground too:
            // that end's crossing lies next to it.
            double low = std::min(at_ends_[n], at_ends_[n + 1]);
            // The centre b + 1 lies inside the bin when (b + 1)·B < k·(i + 1).
            if (e + k > bins) {
                const std::int64_t c = b + 1;
                if (c >= across_low && c <= across_high) {
                    const float g = *cell(way, k, static_cast<std::int32_t>(c));
                    if (!std::isnan(g) && !is_nodata_cell(g, nodata_)) {
                        size_ = std::max(size_, std::fabs(static_cast<double>(g)));
                        const double slope = (static_cast<double>(g) - lifted) * per_step;
                        high = std::max(high, slope);
                        low = std::min(low, slope);
                    }
                }
            }
            const auto bin = static_cast<std::size_t>(i + bins);
            upper_[bin] = std::max(upper_[bin], high);
            lower_[bin] = std::max(lower_[bin], low);
            e += k;
            if (e >= bins) {
                e -= bins;
                ++b;
            }
        }
    }
}

}  // namespace velmora
