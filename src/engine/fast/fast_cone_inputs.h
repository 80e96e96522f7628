#pragma once
#include <cstdint>
#include <vector>

#include "engine/cone_setup.h"
#include "engine/fast/cone_window.h"
#include "engine/fast/cone_work_counts.h"
#include "engine/fast/fast_accumulators.h"
#include "engine/fast/float_cone_test.h"
#include "engine/fast/lowest_ground_pyramid.h"
#include "engine/fast/segment_kernels.h"
#include "engine/fast/source_mask.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// What every thread of the fast propagation reads, and the accumulators they
// share: at any time each target row is written by one thread only.
struct fast_cone_inputs {
    const cone_setup& setup;
    const grid_header& header;
    const value_grid& dem;
    const coded_grid& codes;  // the sources' codes: their directions with angle option 2
    const source_mask& sources;
    const lowest_ground_pyramid& ground;
    fast_accumulators& work;
    // Reach mode: per level 0 strip, the cells that may still be reached.
    std::vector<std::int32_t>& open_cells;
    // The fused kernel of the mode for the sources without a direction limit
    // or a sight test; none: the two steps of cone_row_kernel.h for all.
    segment_kernel fused = nullptr;
    // The modes that keep the largest contribution and the reach-angle map:
    // per level 0 strip, no more than the lowest accumulator of its cells
    // (accumulators only grow, so a value once true stays a bound). None:
    // no source passes over a strip or block for its accumulators.
    float* strip_floors = nullptr;
    // With strip_floors: per level 1 block, no more than the lowest of its
    // strips' floors.
    float* block_floors = nullptr;
    // With the fused kernel: (o·dx)² for every column offset o between two
    // cells of a row, -(ncols - 1) .. ncols - 1, at index o.
    const double* squared_offsets = nullptr;
    // The reach-angle map: the fused kernel where the window cannot bite
    // (reach_angle_kernel_of).
    segment_kernel fused_angles = nullptr;
    // The fused kernel for the sources with a direction limit and no sight
    // test, the direction test included: in every mode but the reach mode
    // (in the reach-angle map, as fused_angles where the window cannot bite).
    segment_kernel fused_directed = nullptr;
    // The fused kernels of many rows (rows_kernel_of) for the walk by rows
    // without the floors of the strips, without and with a direction limit.
    rows_kernel fused_rows = nullptr;
    rows_kernel fused_rows_directed = nullptr;
    // The chords of many rows at once (chords_kernel_of).
    chords_kernel chord_halves = nullptr;
    // The count and reach modes: the tables of the cone test in float
    // (float_cone_test.h), float((o·dx)²) at index o as squared_offsets,
    // and the nodata test as an interval of floats.
    const float* float_offsets = nullptr;
    nodata_interval nodata_floats;
};

// What one thread found besides the accumulators.
struct alignas(64) fast_cone_tally {
    float running_max = 0;
    cone_work_counts counts;
    // Scratch of the walk by rows (source_walk): per band of rows, the level
    // 1 blocks the cone may reach, empty between two sources. Sized to the
    // pyramid's bands before the threads start; smaller: the walk by blocks.
    std::vector<cell_span> band_blocks;
};

}  // namespace velmora
