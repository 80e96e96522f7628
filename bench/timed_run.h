#pragma once
#include <chrono>

#include "alpine_dem.h"
#include "engine/fast/compute_cones_fast.h"

// The seconds of one fast propagation over a synthetic case, its result
// thrown away.

namespace velmora::bench {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double fast_seconds(const alpine_case& a, const cone_parameters& p, int threads,
                           cone_work_counts* counts = nullptr) {
    grid_header header = a.header;
    coded_grid result;
    silent_progress quiet;
    const auto start = std::chrono::steady_clock::now();
    compute_cones_fast(a.dem, header, a.sources, result, p, quiet, threads, counts);
    return seconds_since(start);
}

}  // namespace velmora::bench
