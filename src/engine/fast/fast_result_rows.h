#pragma once
#include <vector>

#include "engine/cell_span.h"
#include "engine/cone_setup.h"
#include "engine/fast/fast_accumulators.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// Turns rows `rows` of a finished fast pass into the result grid (sized by
// start_cone_results), row by row as finish_cone_results does, and puts
// each row's answer of finish_result_row into row_maxima[r]. Different rows
// can be finished at the same time from different threads.
void finish_fast_rows(const cone_setup& setup, const fast_accumulators& work, const value_grid& dem,
                      coded_grid& result, cell_span rows, float* row_maxima);

// Sets the header's zmin to -1 and zmax to the largest result once every
// row is finished: the rows' maxima taken in row order after the pass's own
// largest accumulator, so the very value finish_cone_results finds.
void finish_fast_header(const cone_setup& setup, float pass_max,
                        const std::vector<float>& row_maxima, grid_header& header);

}  // namespace velmora
