#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace velmora::mpi {

// The tiles still to compute, handed out one at a time in the order of
// their rows as the processes ask for them, so that a process done with a
// flat tile takes the next one while another is still on a steep one. Once
// stopped (a tile failed), no tile is handed out any more. Safe to ask from
// several threads.
class tile_dealer {
  public:
    explicit tile_dealer(std::vector<std::int32_t> missing) : order_(std::move(missing)) {}

    // The next tile; -1 when none is left or the run stops.
    std::int32_t next() {
        const std::lock_guard guard(lock_);
        if (stopped_ || cursor_ == order_.size()) return -1;
        return order_[cursor_++];
    }
    void stop() {
        const std::lock_guard guard(lock_);
        stopped_ = true;
    }

  private:
    std::mutex lock_;
    std::vector<std::int32_t> order_;
    std::size_t cursor_ = 0;
    bool stopped_ = false;
};

}  // namespace velmora::mpi
