#pragma once
#include <cstdint>
#include <vector>

#include "engine/cone_accumulators.h"
#include "engine/cone_setup.h"
#include "engine/cone_window.h"
#include "engine/cone_work_counts.h"
#include "engine/lowest_ground_pyramid.h"
#include "engine/row_bands.h"
#include "engine/source_reach.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// What every worker of the fast propagation reads, and the accumulators they
// share: each worker writes only the cells of its own row bands.
struct fast_cone_inputs {
    const cone_setup& setup;
    const grid_header& header;
    const value_grid& dem;
    const coded_grid& sources;
    const lowest_ground_pyramid& ground;
    row_bands bands;
    cone_accumulators& work;
    // Reach mode: per level 0 strip, the cells that may still be reached.
    std::vector<std::int32_t>& open_cells;
};

// What one worker found besides the accumulators.
struct alignas(64) fast_cone_tally {
    float running_max = 0;
    cone_work_counts counts;
};

// One worker's pass over every source, in the order of the straightforward
// loop, for the target rows of its bands. Calls row_done(r) after each
// source row. With counting the tally's counts are kept.
template <bool counting, class row_done_call>
void run_fast_cone_pass(const fast_cone_inputs& in, std::int32_t worker, fast_cone_tally& tally,
                        row_done_call&& row_done);

}  // namespace velmora

#include "engine/fast_cone_pass_impl.h"
