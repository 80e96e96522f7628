#pragma once
#include <cstdint>
#include <vector>

#include "engine/cone_setup.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/lowest_ground_pyramid.h"
#include "grids/grid_header.h"

namespace velmora {

// The tables the fast walk reads besides the grids, for a grid of the
// header's columns and a built or allocated pyramid:
//   squared_offsets  (o·dx)² for every column offset o of a row, as the cell
//                    tests compute it, at index o + ncols - 1;
//   float_offsets    the count and reach modes: the same rounded to float
//                    (empty in the other modes);
//   strip_floors,    the modes that keep the largest contribution and the
//   block_floors     reach-angle map: per level 0 strip and per level 1
//                    block, a bound no higher than its accumulators, -inf
//                    to start with (empty in the other modes).
struct walk_tables {
    std::vector<double> squared_offsets;
    std::vector<float> float_offsets;
    std::vector<float> strip_floors;
    std::vector<float> block_floors;

    walk_tables(const cone_setup& setup, const grid_header& header,
                const lowest_ground_pyramid& ground);

    // The offsets' table at offset 0, as fast_cone_inputs takes it.
    const double* offsets_at_zero(std::int32_t ncols) const {
        return squared_offsets.empty() ? nullptr : squared_offsets.data() + (ncols - 1);
    }
    float* strips() { return strip_floors.empty() ? nullptr : strip_floors.data(); }
    float* blocks() { return block_floors.empty() ? nullptr : block_floors.data(); }
};

// (o·dx)² for every column offset o of a row of the header, as the cell
// tests compute it, at index o + ncols - 1.
std::vector<double> squared_column_offsets(const grid_header& header);

// The inputs of a propagation over these grids and tables, with the fused
// kernels of the mode for the instruction set chosen for this processor.
fast_cone_inputs fast_inputs_of(const cone_setup& setup, const grid_header& header,
                                const value_grid& dem, const coded_grid& codes,
                                const source_mask& sources, const lowest_ground_pyramid& ground,
                                fast_accumulators& work, std::vector<std::int32_t>& open_cells,
                                walk_tables& tables);

}  // namespace velmora
