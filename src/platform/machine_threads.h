#pragma once
#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora {

// The threads a pass takes when it is not told how many: one per core the
// system reports, at least one (the report may be 0).
inline int machine_threads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Runs work() on `count` threads at once, the calling thread one of them,
// and waits for them all; on fewer when the system gives no more threads,
// so work takes its items from a counter it shares until none is left.
template <class Work>
void run_on_threads(int count, const Work& work) {
    std::vector<std::thread> helpers;
    for (int t = 1; t < count; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads do the same work
        }
    }
    work();
    for (std::thread& h : helpers) h.join();
}

}  // namespace velmora
