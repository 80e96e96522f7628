#pragma once
#include <algorithm>
#include <thread>

namespace velmora {

// The threads a pass takes when it is not told how many: one per core the
// system reports, at least one (the report may be 0).
inline int machine_threads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace velmora
