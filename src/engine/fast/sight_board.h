#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/followed_source.h"
#include "engine/fast/sight_walk.h"

namespace velmora {

// With the line of sight on several threads: each source's answers for all
// its targets, found once and kept until every group of target rows is past
// the source's chunk, so that the tasks of the other groups read them
// instead of sweeping the source's fan of directions again. A thread that
// needs answers another thread is finding finds those of a later source of
// the same chunk meanwhile, which a task of that chunk will need next.
// Answers beyond the memory budget are not kept: the task finds its own,
// over its rows only, as on one thread.
class sight_board {
  public:
    // For `rows` source rows in chunks of 2^chunk_shift, keeping at most
    // `budget` bytes of answers at a time. Throws std::bad_alloc.
    sight_board(std::int32_t rows, std::int32_t chunk_shift, std::size_t budget);

    // The answers of source `index` of the sources `list` of chunk `chunk`
    // (chunk_sources), found by this thread or another; null when they were
    // not kept.
    const source_sights* of(const fast_cone_inputs& in, std::int32_t chunk,
                            const std::vector<followed_source>& list, std::size_t index);

    // Gives up the answers of the chunks whose rows lie before source row
    // `rows_done`, which no task needs any more.
    void release_before(std::int32_t rows_done);

  private:
    enum state : std::uint8_t { waiting, finding, found };
    struct slot {
        std::atomic<std::uint8_t> state{waiting};
        bool kept = false;
        source_sights sights;
    };
    struct chunk_slots {
        std::once_flag made;
        std::unique_ptr<slot[]> slots;
        std::size_t count = 0;
        std::atomic<std::size_t> next{0};  // where to look for a later source first
    };

    bool claim(slot& s);
    void find(const fast_cone_inputs& in, const followed_source& source, slot& s);
    bool find_later(const fast_cone_inputs& in, chunk_slots& c,
                    const std::vector<followed_source>& list, std::size_t index);

    std::int32_t chunk_shift_;
    std::int32_t chunks_;
    std::unique_ptr<chunk_slots[]> chunks_of_;
    std::size_t budget_;
    std::atomic<std::size_t> held_{0};
    std::mutex lock_;
    std::condition_variable changed_;
    std::int32_t released_ = 0;  // chunks released, under lock_
};

}  // namespace velmora
