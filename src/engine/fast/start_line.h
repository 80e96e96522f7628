#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace velmora {

// The steps the threads of the fast propagation take together before the
// tasks, each waiting for the one before: every thread that could be
// started is; each has prepared its bands (work grids cleared, lowest
// ground and source bits filled); the levels above are filled.
struct start_line {
    std::mutex lock;
    std::condition_variable changed;
    std::int32_t workers = 0;   // set once every thread that could be started is
    std::int32_t prepared = 0;  // threads other than the caller whose bands are filled
    bool ready = false;         // the whole pyramid is filled

    template <class condition>
    void wait_for(condition&& met) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, met);
    }
    template <class change>
    void make(change&& step) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            step();
        }
        changed.notify_all();
    }
};

}  // namespace velmora
