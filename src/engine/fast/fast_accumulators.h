#pragma once
#include <cstdint>

#include "engine/cone_mode.h"
#include "engine/fast/unfilled_grid.h"

namespace velmora {

// The work grids of the fast propagation, as the reference's: per cell an
// accumulator A and, in the mean modes only, the number of contributions.
// They are allocated unset; each row is cleared to 0 before the pass by the
// thread that prepares its band.
struct fast_accumulators {
    unfilled_grid<float> sums;
    unfilled_grid<std::int32_t> contributions;

    // Throws std::bad_alloc.
    void allocate(cone_mode mode, std::int32_t rows, std::int32_t cols) {
        sums.allocate(rows, cols);
        if (is_mean_mode(mode)) contributions.allocate(rows, cols);
    }
    void clear_rows(std::int32_t first, std::int32_t last) {
        sums.clear_rows(first, last);
        contributions.clear_rows(first, last);
    }
    void release() noexcept {
        sums.release();
        contributions.release();
    }
};

}  // namespace velmora
