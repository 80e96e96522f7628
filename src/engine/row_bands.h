#pragma once
#include <cstdint>

namespace velmora {

// Target rows dealt out to the workers in bands of 2^band_shift rows, band b
// to worker b % workers, so every worker gets bands all over the grid and a
// similar share of the cones.
struct row_bands {
    std::int32_t band_shift = 0;
    std::int32_t workers = 1;

    // The first band from `band` on that belongs to the worker.
    std::int32_t first_owned(std::int32_t worker, std::int32_t band) const {
        return band + ((worker - band % workers) + workers) % workers;
    }

    // True when any of the bands first..last belongs to the worker.
    bool owns_any(std::int32_t worker, std::int32_t first, std::int32_t last) const {
        return first_owned(worker, first) <= last;
    }
};

}  // namespace velmora
