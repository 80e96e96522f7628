/*
 * Rates each cell of the frequency grids against the hazard matrix, then gathers the rated cells
 * into zones and tallies them by class. hazard_classes fills the class grid that hazard_zones and
 * class_cell_counts read, so it has to run first. The row grids are indexed like the matrix rows,
 * in the order of m.energies, and each must cover the same cells as the grid of all blocks.
 */
#include "tools/hazard_classes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/cone_arithmetic.h"
#include "grids/markers.h"
#include "platform/row_progress.h"

namespace velmora {

namespace {

// The least frequency that applies to a box of longest return period T.
float least_frequency(double period) {
    if (std::isinf(period)) return 0;
    // Rounded to single precision like the stored frequencies; otherwise a cell holding exactly
    // 1/T could compare just below the double 1/T and miss its box.
    return static_cast<float>(1.0 / period);
}

// The open class needs its own test: its limit is 0, and frequency >= 0 would also admit cells
// that no block reaches.
bool applies(float frequency, float least, bool open) {
    return open ? frequency > 0 : frequency >= least;
}

}  // namespace

void hazard_classes(const value_grid& every_block,
                    const std::vector<const value_grid*>& row_frequencies,
                    const grid_header& header, const hazard_matrix& m, code_grid& classes,
                    progress_sink& progress) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    std::vector<float> least;
    std::vector<bool> open;
    for (double t : m.periods) {
        least.push_back(least_frequency(t));
        open.push_back(std::isinf(t));
    }
    classes.resize(rows, cols, 0);
    for (std::int32_t r = 0; r < rows; ++r) {
        std::int32_t* out = classes.row(r);
        for (std::int32_t c = 0; c < cols; ++c) {
            const float all = every_block(r, c);
            if (is_empty_value(all) || is_nodata_cell(all, header.nodata)) {
                out[c] = no_hazard_data;
                continue;
            }
            std::int32_t level = 0;
            for (std::size_t k = 0; k < m.boxes.size(); ++k) {
                const float f = (*row_frequencies[k])(r, c);
                for (std::size_t j = 0; j < least.size(); ++j) {
                    // With the default matrix, a frequency of 0.005 in the 30 kJ row misses 1/30
                    // and 1/100 but meets 1/300 and the open class, which gives medium and
                    // residual; the maximum keeps medium.
                    if (!applies(f, least[j], open[j])) continue;
                    level = std::max(level, static_cast<std::int32_t>(m.boxes[k][j]));
                }
            }
            out[c] = level;
        }
        progress.show_progress(row_progress_text("Hazard Nb line: ", r, rows),
                               rounded_row_position(r, rows), true);
    }
}

zone_map hazard_zones(const code_grid& classes, const value_grid& every_block,
                      const std::vector<const value_grid*>& row_frequencies,
                      const hazard_matrix& m) {
    zone_map map;
    const std::int32_t rows = classes.rows();
    const std::int32_t cols = classes.cols();
    map.labels.resize(rows, cols, 0);
    // The upper bound shuts out no_hazard_data (255), so empty cells join no zone.
    auto in_zone = [&](std::int32_t code) { return code > 0 && code < hazard_class_count; };
    std::vector<std::pair<std::int32_t, std::int32_t>> pending;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            const std::int32_t code = classes(r, c);
            if (!in_zone(code) || map.labels(r, c) != 0) continue;
            const std::int32_t label = static_cast<std::int32_t>(map.zones.size()) + 1;
            hazard_zone zone;
            zone.level = static_cast<hazard_class>(code);
            map.labels(r, c) = label;
            // The fill keeps its open cells in this vector instead of recursing, so a large zone
            // does not deepen the call stack.
            pending.assign(1, {r, c});
            while (!pending.empty()) {
                const auto [y, x] = pending.back();
                pending.pop_back();
                ++zone.cells;
                zone.largest_frequency = std::max(zone.largest_frequency, every_block(y, x));
                // The energies stand in the file's order, which need not ascend, hence a maximum
                // over the rows rather than the last match.
                for (std::size_t k = 0; k < m.energies.size(); ++k)
                    if ((*row_frequencies[k])(y, x) > 0)
                        zone.highest_energy = std::max(zone.highest_energy, m.energies[k]);
                constexpr std::array<std::pair<int, int>, 4> sides{
                    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
                for (const auto& [dy, dx] : sides) {
                    const std::int32_t ny = y + dy;
                    const std::int32_t nx = x + dx;
                    if (ny < 0 || ny >= rows || nx < 0 || nx >= cols) continue;
                    if (classes(ny, nx) != code || map.labels(ny, nx) != 0) continue;
                    // Labelled when pushed, not when popped: a cell reachable from two neighbours
                    // would otherwise be stacked twice and counted twice in zone.cells.
                    map.labels(ny, nx) = label;
                    pending.emplace_back(ny, nx);
                }
            }
            map.zones.push_back(zone);
        }
    }
    return map;
}

std::vector<std::int64_t> class_cell_counts(const code_grid& classes) {
    std::vector<std::int64_t> counts(hazard_class_count, 0);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const std::int32_t code = classes.data()[i];
        // The range test also guards the index, since no_hazard_data lies far beyond the five
        // counters.
        if (code >= 0 && code < hazard_class_count) ++counts[static_cast<std::size_t>(code)];
    }
    return counts;
}

}  // namespace velmora
