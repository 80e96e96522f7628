#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace velmora::mpi {

// The tiles still to compute, handed out one at a time as the processes ask
// for them, so that a process done with a flat tile takes the next one while
// another is still on a steep one: a process first gets its own tile (whose
// DEM rows it holds from reading the sources) while that one is still to
// compute, then the tiles go in the order of their rows. Once stopped (a
// tile failed), no tile is handed out any more. Safe to ask from several
// threads.
class tile_dealer {
  public:
    // `missing` in the order of the rows, numbered below `tiles`; own[rank]:
    // process rank's own tile, or -1.
    tile_dealer(std::int32_t tiles, std::vector<std::int32_t> missing,
                std::vector<std::int32_t> own)
        : order_(std::move(missing)),
          own_(std::move(own)),
          to_give_(static_cast<std::size_t>(tiles), 0) {
        for (const std::int32_t t : order_) to_give_[static_cast<std::size_t>(t)] = 1;
    }

    // The next tile for process `rank`; -1 when none is left or the run stops.
    std::int32_t next(int rank) {
        const std::lock_guard guard(lock_);
        if (stopped_) return -1;
        const auto process = static_cast<std::size_t>(rank);
        if (process < own_.size() && own_[process] >= 0) {
            const std::int32_t t = own_[process];
            own_[process] = -1;
            if (to_give_[static_cast<std::size_t>(t)]) return take(t);
        }
        while (cursor_ < order_.size()) {
            const std::int32_t t = order_[cursor_++];
            if (to_give_[static_cast<std::size_t>(t)]) return take(t);
        }
        return -1;
    }
    void stop() {
        const std::lock_guard guard(lock_);
        stopped_ = true;
    }

  private:
    std::int32_t take(std::int32_t t) {
        to_give_[static_cast<std::size_t>(t)] = 0;
        return t;
    }

    std::mutex lock_;
    std::vector<std::int32_t> order_;
    std::vector<std::int32_t> own_;
    std::vector<char> to_give_;  // per tile: still to hand out
    std::size_t cursor_ = 0;
    bool stopped_ = false;
};

}  // namespace velmora::mpi
