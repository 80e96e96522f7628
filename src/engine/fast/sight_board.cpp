/*
 * Shares sight answers between threads through one slot per source, which moves from waiting to
 * finding to found. A thread calling of either reads a found slot, claims a waiting one and fills
 * it, or works on a later source while another thread is busy, and sleeps only when nothing is
 * left to claim. The atomic state publishes a slot's contents; lock_ and changed_ serve the
 * sleepers, and lock_ also guards the release of chunks.
 */
#include "engine/fast/sight_board.h"

#include <algorithm>

#include "engine/fast/blocks_over.h"
#include "engine/fast/source_walk.h"

namespace velmora {

sight_board::sight_board(std::int32_t rows, std::int32_t chunk_shift, std::size_t budget)
    : chunk_shift_(chunk_shift),
      chunks_(blocks_over(rows, chunk_shift)),
      chunks_of_(new chunk_slots[static_cast<std::size_t>(chunks_)]),
      budget_(budget) {}

const source_sights* sight_board::of(const fast_cone_inputs& in, std::int32_t chunk,
                                     const std::vector<followed_source>& list, std::size_t index) {
    chunk_slots& c = chunks_of_[static_cast<std::size_t>(chunk)];
    // The first caller sizes the array from its own list, so every call for a chunk must pass the
    // same list.
    std::call_once(c.made, [&] {
        c.slots.reset(new slot[list.size()]);
        c.count = list.size();
    });
    slot& s = c.slots[index];
    for (;;) {
        // Acquire pairs with the release store in find, making kept and sights visible once found
        // is read.
        const std::uint8_t now = s.state.load(std::memory_order_acquire);
        if (now == found) return s.kept ? &s.sights : nullptr;
        if (now == waiting && claim(s)) {
            find(in, list[index], s);
            continue;
        }
        if (find_later(in, c, list, index)) continue;
        std::unique_lock<std::mutex> held(lock_);
        // Also wakes when the state falls back to waiting after a throw, so that this thread can
        // claim the slot itself.
        changed_.wait(held, [&] { return s.state.load(std::memory_order_acquire) != finding; });
    }
}

bool sight_board::claim(slot& s) {
    std::uint8_t expected = waiting;
    return s.state.compare_exchange_strong(expected, finding, std::memory_order_acq_rel);
}

void sight_board::find(const fast_cone_inputs& in, const followed_source& source, slot& s) {
    // Should finding throw, the slot waits for another thread again.
    struct given_back {
        sight_board& board;
        slot& s;
        bool done = false;
        ~given_back() {
            if (done) return;
            s.state.store(waiting, std::memory_order_release);
            { const std::lock_guard<std::mutex> held(board.lock_); }
            board.changed_.notify_all();
        }
    } guard{*this, s};
    fast_cone_tally scratch;  // no walk by rows: band_blocks stays empty
    const direction_sector working = working_sector_of(in, source);
    // All rows of the grid are covered, not just this task's, because tasks of other row groups
    // read the same answers.
    source_walk<false>(in, {0, in.header.nrows - 1}, scratch, source.row, source.col, source.z,
                       working)
        .find_sights(source.reach, s.sights);
    const std::size_t bytes = s.sights.answers.size();
    // Adding before testing keeps two threads from both taking the last room: with a budget of 100
    // and 80 held, two results of 15 see 95 and 110, and the second is taken back.
    if (held_.fetch_add(bytes, std::memory_order_relaxed) + bytes <= budget_) {
        s.kept = true;
    } else {
        held_.fetch_sub(bytes, std::memory_order_relaxed);
        // The swap hands the storage to a temporary that frees it at once. The slot still becomes
        // found, so nobody searches again and of gives null.
        source_sights().answers.swap(s.sights.answers);
    }
    guard.done = true;
    // The empty lock after this store closes the gap between a sleeper's test and its sleep, where
    // a notification would be lost.
    s.state.store(found, std::memory_order_release);
    { const std::lock_guard<std::mutex> held(lock_); }
    changed_.notify_all();
}

bool sight_board::find_later(const fast_cone_inputs& in, chunk_slots& c,
                             const std::vector<followed_source>& list, std::size_t index) {
    // next is only a hint, so relaxed order will do; claim decides who gets a slot.
    for (std::size_t j = std::max(index + 1, c.next.load(std::memory_order_relaxed)); j < c.count;
         ++j) {
        if (c.slots[j].state.load(std::memory_order_relaxed) != waiting || !claim(c.slots[j]))
            continue;
        c.next.store(j + 1, std::memory_order_relaxed);
        find(in, list[j], c.slots[j]);
        return true;
    }
    return false;
}

void sight_board::release_before(std::int32_t rows_done) {
    const std::lock_guard<std::mutex> held(lock_);
    // With a shift of 3, chunk 0 ends at row 8, so 7 rows done release nothing.
    for (; released_ < chunks_ && ((released_ + 1) << chunk_shift_) <= rows_done; ++released_) {
        chunk_slots& c = chunks_of_[static_cast<std::size_t>(released_)];
        for (std::size_t i = 0; i < c.count; ++i) {
            if (c.slots[i].kept)
                held_.fetch_sub(c.slots[i].sights.answers.size(), std::memory_order_relaxed);
        }
        // Pointers given out by of for this chunk end here, and its once_flag stays set, so the
        // slots are not made again.
        c.slots.reset();
        c.count = 0;
    }
}

}  // namespace velmora
