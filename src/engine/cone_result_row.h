#pragma once
#include <cstdint>

#include "engine/cone_setup.h"

namespace velmora {

// One row of a finished pass over the sources: its accumulators, its
// contribution counts (mean modes only, else null) and the DEM's row (read
// by the envelope only).
struct accumulator_row {
    const float* sums = nullptr;
    const std::int32_t* counts = nullptr;
    const float* ground = nullptr;
};

// Turns one row of accumulators into `cols` result cells: codes in the
// reach and count modes, values in the others (the other pointer unused, may
// be null); unreached cells -1, and the DEM where it stands above an
// envelope. Answers the largest value of the row that the header's maximum
// must take in besides the pass's own (a mean mode's values, the envelope's
// DEM), -infinity when there is none. Rows may be finished at the same
// time from different threads; keep_larger over their answers in row order
// gives the maximum of the loop over all cells.
float finish_result_row(const cone_setup& setup, const accumulator_row& row, std::int32_t cols,
                        std::int32_t* codes, float* values);

// Takes v as the maximum m when it is larger (a not-a-number never is).
inline void keep_larger(float& m, float v) {
    if (m < v) m = v;
}

// The header's zmax from the largest accumulator or value kept.
float largest_result(const cone_setup& setup, float running_max);

}  // namespace velmora
