#include "engine/passage_frequency.h"

#include <algorithm>

#include "engine/fast/passage_frequency_fast.h"

namespace velmora {

namespace {

// Four standard deviations below the mean leave out 0.003 % of the blocks,
// and they are the ones that travel farthest past the reach of the rest.
constexpr double normal_floor_deviations = 4.0;
// Below 1° the search window of a source spans the grid.
constexpr double least_floor = 1.0;

}  // namespace

double frequency_floor(const slope_distribution& d) {
    const double lowest = d.shape == slope_distribution::kind::normal
                              ? d.first - normal_floor_deviations * d.second
                              : d.first;
    return std::max(lowest, least_floor);
}

void passage_frequency(const value_grid& dem, grid_header& header, const coded_grid& sources,
                       const release_rates& rates, const frequency_parameters& parameters,
                       std::vector<value_grid>& bands, progress_sink& progress,
                       const engine_options& options) {
    if (options.engine == engine_options::kind::reference) {
        passage_frequency_reference(dem, header, sources, rates, parameters, bands, progress);
    } else {
        passage_frequency_fast(dem, header, sources, rates, parameters, bands, progress,
                               options.threads);
    }
}

}  // namespace velmora
