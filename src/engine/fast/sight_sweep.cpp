#include "engine/fast/sight_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/cone_arithmetic.h"

namespace velmora {
namespace {

constexpr double none = -std::numeric_limits<double>::infinity();
// Bins per unit of t for each step out: the bounds of step k hold over half
// its centres' spacing.
constexpr std::int64_t bins_per_step = 2;
// And never fewer than these, for the nearest steps, whose ground counts most.
constexpr std::int64_t fewest_bins = 16;

std::int64_t floor_of(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Step k joins the bounds `upper` and `lower` (of bin i at i + bins) over
// bins from .. to, the lowest end b + e / bins across: end_slope(b, e) is
// the slope of the crossing at an end, centre_slope(c) that of centre c,
// `none` without ground. Each bin takes the highest and the lowest of its
// ends and of the centre inside, if any. An end without ground leaves the
// lower bound as it is; a centre inside without ground has one end without
// ground too: that end's crossing lies next to it.
template <class end_call, class centre_call>
void join_bins(std::int32_t k, std::int64_t from, std::int64_t to, std::int64_t bins,
               std::int64_t b, std::int64_t e, std::vector<double>& at_ends,
               std::vector<double>& upper, std::vector<double>& lower, end_call&& end_slope,
               centre_call&& centre_slope) {
    const auto next = [&] {
        e += k;
        if (e >= bins) {
            e -= bins;
            ++b;
        }
    };
    const std::int64_t first_b = b;
    const std::int64_t first_e = e;
    at_ends.resize(static_cast<std::size_t>(to - from + 2));
    for (double& slope : at_ends) {
        slope = end_slope(b, e);
        next();
    }
    b = first_b;
    e = first_e;
    for (std::int64_t i = from; i <= to; ++i) {
        const auto n = static_cast<std::size_t>(i - from);
        double high = std::max(at_ends[n], at_ends[n + 1]);
        double low = std::min(at_ends[n], at_ends[n + 1]);
        // The centre b + 1 lies inside the bin when (b + 1)·B < k·(i + 1).
        if (e + k > bins) {
            const double slope = centre_slope(b + 1);
            if (slope != none) {
                high = std::max(high, slope);
                low = std::min(low, slope);
            }
        }
        const auto bin = static_cast<std::size_t>(i + bins);
        upper[bin] = std::max(upper[bin], high);
        lower[bin] = std::max(lower[bin], low);
        next();
    }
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

search_window sight_sweep::bounding_window(const std::vector<target>& targets) {
    search_window window{{0, -1}, {0, -1}};
    for (const target& t : targets) {
        if (window.rows.empty()) {
            window = {{t.row, t.row}, {t.col, t.col}};
            continue;
        }
        window.rows = {std::min(window.rows.first, t.row), std::max(window.rows.last, t.row)};
        window.cols = {std::min(window.cols.first, t.col), std::max(window.cols.last, t.col)};
    }
    return window;
}

void sight_sweep::sweep(const std::vector<target>& targets, bool where_cheaper) {
    // The answers over the targets' bounding box.
    window_ = bounding_window(targets);
    width_ = static_cast<std::size_t>(window_.cols.last - window_.cols.first + 1);
    answers_.assign(
        window_.rows.empty()
            ? 0
            : static_cast<std::size_t>(window_.rows.last - window_.rows.first + 1) * width_,
        sight_answer::undecided);
    // East, west (with the diagonals), north, south: each target in one.
    const quarter ways[] = {
        {0, 1, 1, 0, true}, {0, -1, 1, 0, true}, {1, 0, 0, 1, false}, {-1, 0, 0, 1, false}};
    // Each target's quarter and its step and offset across there; the
    // targets of a quarter are put in order of their steps by counting them
    // per step, in one pass over the targets (a sort would cost as much as
    // the sweep itself).
    const std::int32_t farthest =
        std::max({window_.cols.last - col_, col_ - window_.cols.first, window_.rows.last - row_,
                  row_ - window_.rows.first, 0});
    const std::size_t per_quarter = static_cast<std::size_t>(farthest) + 1;
    struct placed {
        std::size_t key;  // quarter · per_quarter + step; 0 for the source's own cell
        std::int32_t along;
        std::int32_t across;
    };
    const auto place = [&](const target& t) -> placed {
        const std::int32_t u = t.col - col_;
        const std::int32_t v = t.row - row_;
        const auto key = [&](std::size_t way, std::int32_t along) {
            return way * per_quarter + static_cast<std::size_t>(along);
        };
        if (u >= (v < 0 ? -v : v)) return {key(0, u), u, v};  // east, the source's cell at 0
        if (-u >= (v < 0 ? -v : v)) return {key(1, -u), -u, v};
        if (v > 0) return {key(2, v), v, u};
        return {key(3, -v), -v, u};
    };
    first_of_.assign(4 * per_quarter + 1, 0);
    for (const target& t : targets) ++first_of_[place(t).key + 1];
    for (std::size_t i = 1; i < first_of_.size(); ++i) first_of_[i] += first_of_[i - 1];
    steps_.resize(targets.size());
    for (const target& t : targets) {
        const placed p = place(t);
        steps_[first_of_[p.key]++] = {p.along, p.across};
    }
    // first_of_[key] is now where key + 1 starts. Step 0 holds the
    // source's own cell alone, in the east.
    if (first_of_[0] > 0)
        answers_[static_cast<std::size_t>(row_ - window_.rows.first) * width_ +
                 static_cast<std::size_t>(col_ - window_.cols.first)] = sight_answer::clear;
    for (std::size_t way = 0; way < 4; ++way) {
        const std::size_t begin = first_of_[way * per_quarter];
        const std::size_t end = first_of_[(way + 1) * per_quarter - 1];
        if (begin == end) continue;
        const std::span<const step_target> of_way(steps_.data() + begin, end - begin);
        if (!where_cheaper || worth_sweeping(of_way)) sweep_quarter(ways[way], of_way);
    }
}

bool sight_sweep::worth_sweeping(std::span<const step_target> steps) const {
    // The bins the sweep would fill, about the steps' count squared times
    // the span of directions, against the crossings a walk to each target
    // would pass at most (a walk ends at its first blocking crossing, and
    // the sweep leaves some targets to it all the same: measured on the
    // benchmark's ground, a fifth): the few targets of a wide fan are walked.
    double lowest = 1;
    double highest = -1;
    double walked = 0;
    for (const auto& [k, w] : steps) {
        const double t = static_cast<double>(w) / k;
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
        walked += k;
    }
    const double last = steps.back().first;
    const double span = std::max(highest - lowest, 1.0 / last);
    const double near = static_cast<double>(fewest_bins) * std::min(last, 64.0);
    return 5 * span * (last * last + near) < walked;
}

bool sight_sweep::read_ground(const quarter& way, std::int32_t k, std::int64_t first,
                              std::int64_t last) {
    const std::ptrdiff_t stride =
        static_cast<std::ptrdiff_t>(way.across_rows) * dem_.cols() + way.across_cols;
    const float* g = cell(way, k, static_cast<std::int32_t>(first));
    ground_.resize(static_cast<std::size_t>(last - first + 1));
    double largest = size_;
    for (std::size_t c = 0; c < ground_.size(); ++c, g += stride) {
        if (std::isnan(*g) || is_nodata_cell(*g, nodata_)) return false;
        ground_[c] = static_cast<double>(*g);
        largest = std::max(largest, std::fabs(ground_[c]));
    }
    size_ = largest;
    return true;
}

void sight_sweep::sweep_quarter(const quarter& way, std::span<const step_target> steps) {
    const bool by_columns = way.main_cols != 0;
    const std::int32_t last_step = steps.back().first;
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
        std::size_t next = steps.size();
        for (std::int32_t k = last_step - 1; k >= 1; --k) {
            // The targets of step k + 1.
            while (next > 0 && steps[next - 1].first == k + 1) {
                --next;
                const fraction a{steps[next].second, k + 1};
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
        for (; asked < steps.size() && steps[asked].first == k; ++asked) {
            const std::int32_t x = steps[asked].second;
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
        // The bins' ends lie at y = k·i / B across, b + e / B with 0 <= e < B.
        const std::int64_t first_b = floor_of(static_cast<std::int64_t>(k) * from, bins);
        const std::int64_t first_e = static_cast<std::int64_t>(k) * from - first_b * bins;
        // The slope of a crossing e / B of the way from ground g0 to g1;
        // bins is a power of two: e·(1 / bins) is e / bins exactly.
        const double per_bin = 1.0 / static_cast<double>(bins);
        const auto crossing = [&](double g0, double g1, std::int64_t e) {
            return ((g0 + (static_cast<double>(e) * per_bin) * (g1 - g0)) - lifted) * per_step;
        };
        // The cells of step k the bins touch, first_b .. last_b + 1: where
        // each lies inside the grid and holds ground (as nearly always),
        // their values are read once and the bounds are found without the
        // checks per end.
        const std::int64_t last_b = floor_of(static_cast<std::int64_t>(k) * (to + 1), bins);
        if (first_b >= across_low && last_b + 1 <= across_high &&
            read_ground(way, k, first_b, last_b + 1)) {
            const auto at = [&](std::int64_t c) {
                return ground_[static_cast<std::size_t>(c - first_b)];
            };
            join_bins(
                k, from, to, bins, first_b, first_e, at_ends_, upper_, lower_,
                [&](std::int64_t b, std::int64_t e) {
                    const double g0 = at(b);
                    return crossing(g0, e == 0 ? g0 : at(b + 1), e);
                },
                [&](std::int64_t c) { return (at(c) - lifted) * per_step; });
            continue;
        }
        // Near the grid's edges or nodata.
        const auto ground_at = [&](std::int64_t c, double& g) {
            if (c < across_low || c > across_high) return false;
            const float z = *cell(way, k, static_cast<std::int32_t>(c));
            if (std::isnan(z) || is_nodata_cell(z, nodata_)) return false;
            g = static_cast<double>(z);
            size_ = std::max(size_, std::fabs(g));
            return true;
        };
        join_bins(
            k, from, to, bins, first_b, first_e, at_ends_, upper_, lower_,
            [&](std::int64_t b, std::int64_t e) {
                double g0 = 0;
                double g1 = 0;
                if (!ground_at(b, g0) || (e != 0 && !ground_at(b + 1, g1))) return none;
                return crossing(g0, e == 0 ? g0 : g1, e);
            },
            [&](std::int64_t c) {
                double g = 0;
                return ground_at(c, g) ? (g - lifted) * per_step : none;
            });
    }
}

}  // namespace velmora
