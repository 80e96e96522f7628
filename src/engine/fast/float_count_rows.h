#pragma once
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "engine/fast/fused_segment.h"
#include "engine/fast/segment_kernels.h"

namespace velmora {

// The count mode's kernel of many rows with the cone test in float, for
// AVX2: the answers of float_tested_segment on each row (the float margins
// decide the cells beyond their bound, the test in double the others).
// Only for a processor with AVX2 and a source whose float_bound is not
// negative. Answers the number of cells that passed when `tallied`, a
// number to be ignored otherwise.
std::int32_t avx2_float_count_rows(const segment_cells& cells, const cone_pair& pair,
                                   const segment_row* rows, std::int32_t n, bool tallied);

}  // namespace velmora
