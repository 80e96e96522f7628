#pragma once
#include <cstdint>

namespace velmora {

// Target rows dealt out to the workers in bands of 2^band_shift rows, band b
// to worker b % workers, so every worker gets bands all over the grid and a
// similar share of the cones.
struct row_bands {
    std::int32_t band_shift = 0;
    std::int32_t workers = 1;
    const std::int32_t* owners = nullptr;  // per band, its worker

    // True when any of the rows first..last belongs to the worker.
    bool owns_any(std::int32_t worker, std::int32_t first, std::int32_t last) const {
        const std::int32_t first_band = first >> band_shift;
        const std::int32_t last_band = last >> band_shift;
        if (last_band - first_band + 1 >= workers) return true;
        for (std::int32_t b = first_band; b <= last_band; ++b) {
            if (owners[b] == worker) return true;
        }
        return false;
    }
};

// Deals `bands` bands out to the workers in turn.
inline void deal_bands(std::int32_t* owners, std::int32_t bands, std::int32_t workers) {
    for (std::int32_t b = 0; b < bands; ++b) owners[b] = b % workers;
}

}  // namespace velmora
