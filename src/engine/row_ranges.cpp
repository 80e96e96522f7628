#include "engine/row_ranges.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/machine_threads.h"

namespace velmora {
namespace {

// Below this many cells one thread is quicker.
constexpr std::int64_t parallel_cells = 1 << 18;

}  // namespace

int row_pass_threads(int threads, std::int64_t cells) {
    if (threads > 0) return threads;
    if (cells < parallel_cells) return 1;
    return machine_threads();
}

void for_row_ranges(std::int32_t rows, int threads,
                    const std::function<void(std::int32_t first, std::int32_t last)>& work) {
    if (rows <= 0) return;
    const std::int32_t parts = std::clamp<std::int32_t>(threads, 1, rows);
    auto range_start = [&](std::int32_t part) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(rows) * part / parts);
    };
    std::vector<std::thread> helpers;
    std::int32_t started = 1;  // part 0 is the calling thread's
    try {
        for (; started < parts; ++started)
            helpers.emplace_back(work, range_start(started), range_start(started + 1));
    } catch (const std::system_error&) {
        // The parts no thread took are the calling thread's.
    }
    work(0, range_start(1));
    if (started < parts) work(range_start(started), rows);
    for (std::thread& h : helpers) h.join();
}

}  // namespace velmora
