#pragma once
#include <vector>

#include "engine/passage_frequency.h"

namespace velmora {

// The passage frequency on `threads` threads (0: one per core): the target
// rows are cut into blocks, and each block takes, in row-major order, the
// sources whose window reaches it, so each cell adds its terms in the order
// of the reference and the bits do not depend on the threads. The line of
// sight is decided by sight_walk. Same contract as passage_frequency.
void passage_frequency_fast(const value_grid& dem, grid_header& header, const coded_grid& sources,
                            const release_rates& rates, const frequency_parameters& parameters,
                            std::vector<value_grid>& bands, progress_sink& progress, int threads);

}  // namespace velmora
