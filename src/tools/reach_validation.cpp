/*
 * Scores a reach-angle map against mapped blocks. validate_reach gathers the angles of the study
 * cells into observed and unobserved lists, sorts both, and derives everything else from them: the
 * area under the ROC curve, the steepest slopes that still reach the blocks, and one row of counts
 * per slope. The sorting has to come before the curve and the counts, as both walk or search
 * ascending lists. Cells without a usable angle stay in the lists under one lowest score, so they
 * still count as misses or correct rejections.
 */
#include "tools/reach_validation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velmora {

namespace {

// Minus infinity sorts before every real angle, lies below any finite slope, and equals itself, so
// unreached cells tie.
constexpr float unreached = -std::numeric_limits<float>::infinity();

// NaN fails the comparison and becomes unreached too; left in the lists, it would break the
// ordering that std::sort relies on.
float score_of(float angle) { return angle >= 0 ? angle : unreached; }

double ratio(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Mann-Whitney over sorted scores: pairs (observed, unobserved) ordered
// right, ties half.
double area_under_roc(const std::vector<float>& positive, const std::vector<float>& negative) {
    if (positive.empty() || negative.empty()) return 0.0;
    double wins = 0;
    std::size_t below = 0;  // negatives strictly below the current positive score
    std::size_t i = 0;
    while (i < positive.size()) {
        const float s = positive[i];
        std::size_t same = i;
        while (same < positive.size() && positive[same] == s) ++same;
        while (below < negative.size() && negative[below] < s) ++below;
        std::size_t equal = below;
        while (equal < negative.size() && negative[equal] == s) ++equal;
        const double group = static_cast<double>(same - i);
        wins += group * (static_cast<double>(below) + 0.5 * static_cast<double>(equal - below));
        i = same;
    }
    return wins / (static_cast<double>(positive.size()) * static_cast<double>(negative.size()));
}

// The largest angle a such that the blocks in cells with angle >= a make up
// at least `share` of all blocks; empty when it falls on an unreached cell.
std::optional<double> steepest_reaching(std::vector<std::pair<float, std::int64_t>> weighted,
                                        std::int64_t blocks, double share) {
    std::sort(weighted.begin(), weighted.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    const double needed = share * static_cast<double>(blocks);
    std::int64_t taken = 0;
    for (const auto& [angle, count] : weighted) {
        taken += count;
        if (static_cast<double>(taken) >= needed) {
            // Unreached cells sort last, so getting here means the reached cells alone hold too
            // few blocks.
            if (angle == unreached) return std::nullopt;
            return angle;
        }
    }
    return std::nullopt;
}

}  // namespace

validation_summary validate_reach(const value_grid& angles, const code_grid& observed,
                                  const code_grid& study, const std::vector<double>& slopes) {
    validation_summary s;
    std::vector<float> positive;
    std::vector<float> negative;
    std::vector<std::pair<float, std::int64_t>> weighted;
    for (int r = 0; r < angles.rows(); ++r) {
        for (int c = 0; c < angles.cols(); ++c) {
            if (study(r, c) == 0) continue;
            ++s.study_cells;
            const float score = score_of(angles(r, c));
            const std::int32_t blocks = observed(r, c);
            if (blocks > 0) {
                ++s.observed_cells;
                s.blocks += blocks;
                positive.push_back(score);
                weighted.emplace_back(score, blocks);
            } else {
                negative.push_back(score);
            }
        }
    }
    std::sort(positive.begin(), positive.end());
    std::sort(negative.begin(), negative.end());
    s.auc = area_under_roc(positive, negative);
    s.steepest_all = steepest_reaching(weighted, s.blocks, 1.0);
    s.steepest_95 = steepest_reaching(weighted, s.blocks, 0.95);

    // The counts at a slope are the sorted scores at or above it.
    auto at_or_above = [](const std::vector<float>& sorted, double slope) {
        // The search finds the first score not below the slope, so a score equal to it counts as
        // reached: in 20, 30, 35 a slope of 30 gives 2.
        const auto first = std::lower_bound(sorted.begin(), sorted.end(), slope,
                                            [](float v, double x) { return v < x; });
        return static_cast<std::int64_t>(sorted.end() - first);
    };
    for (const double slope : slopes) {
        validation_row row;
        row.slope = slope;
        row.tp = at_or_above(positive, slope);
        row.fn = static_cast<std::int64_t>(positive.size()) - row.tp;
        row.fp = at_or_above(negative, slope);
        row.tn = static_cast<std::int64_t>(negative.size()) - row.fp;
        row.hit_rate = ratio(row.tp, row.tp + row.fn);
        row.false_alarm_rate = ratio(row.fp, row.fp + row.tn);
        row.tss = row.hit_rate - row.false_alarm_rate;
        std::int64_t reached_blocks = 0;
        // Counts blocks, not cells, so a cell with 5 blocks weighs five times one with a single
        // block.
        for (const auto& [angle, count] : weighted)
            if (angle >= slope) reached_blocks += count;
        row.blocks_reached = ratio(reached_blocks, s.blocks);
        s.rows.push_back(row);
    }
    // The strict comparison keeps the earliest row among equals; row 0 stands until a later one
    // beats it.
    for (std::size_t i = 1; i < s.rows.size(); ++i)
        if (s.rows[i].tss > s.rows[s.best].tss) s.best = i;
    return s;
}

}  // namespace velmora
