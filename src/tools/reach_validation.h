#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "grids/grid.h"

namespace velmora {

// How well the reach of a cone slope matches mapped events. A cell is reached
// at slope β when its reach angle (the steepest slope under which some source
// reaches it) is at least β; a negative or undefined angle is never reached.
// Observed cells hold the number of mapped blocks in them (1 a cell of a
// deposit area), 0 elsewhere. Only cells of the study area are counted.

struct validation_row {
    double slope = 0;             // cone slope [degrees]
    std::int64_t tp = 0;          // observed and reached
    std::int64_t fp = 0;          // reached, not observed
    std::int64_t fn = 0;          // observed, not reached
    std::int64_t tn = 0;          // neither
    double hit_rate = 0;          // tp / (tp + fn)
    double false_alarm_rate = 0;  // fp / (fp + tn); 0 when the area has no unobserved cell
    double tss = 0;               // hit_rate - false_alarm_rate
    double blocks_reached = 0;    // share of the mapped blocks whose cells are reached
};

struct validation_summary {
    std::vector<validation_row> rows;  // one per slope, in the order given
    // Area under the ROC curve over every threshold of the reach angle: the
    // chance that an observed cell has a larger angle than an unobserved one,
    // ties counted half (unreached cells all tie).
    double auc = 0;
    std::size_t best = 0;  // the row with the highest TSS (the first of equals)
    // The steepest slopes still reaching every observed block and 95% of them
    // (weighted by the blocks in each cell): the angle map's own values.
    // Empty when some of those cells are not reached at all.
    std::optional<double> steepest_all;
    std::optional<double> steepest_95;
    std::int64_t observed_cells = 0;
    std::int64_t study_cells = 0;
    std::int64_t blocks = 0;
};

// The grids are of one size. The study area holds nonzero on its cells; the
// caller has checked that it holds at least one observed cell, and slopes is
// not empty.
validation_summary validate_reach(const value_grid& angles, const code_grid& observed,
                                  const code_grid& study, const std::vector<double>& slopes);

}  // namespace velmora
