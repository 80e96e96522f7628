#pragma once
#include <cstdint>

namespace velmora {

// Target rows dealt out to the workers in bands of band_rows rows, band b to
// worker b % workers, so every worker gets bands all over the grid and a
// similar share of the cones.
struct row_bands {
    std::int32_t band_rows = 1;
    std::int32_t workers = 1;

    std::int32_t owner(std::int32_t row) const { return (row / band_rows) % workers; }

    // True when any of the rows first..last belongs to the worker.
    bool owns_any(std::int32_t worker, std::int32_t first, std::int32_t last) const {
        const std::int32_t first_band = first / band_rows;
        const std::int32_t last_band = last / band_rows;
        const std::int32_t next =
            first_band + ((worker - first_band % workers) + workers) % workers;
        return next <= last_band;
    }
};

}  // namespace velmora
