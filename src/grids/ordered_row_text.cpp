/*
 * Formats rows on several threads and hands their text in row order to one taker on the calling
 * thread. Blocks are dealt out to the workers in rotation, and worker and taker compute the same
 * slot from a block's number, so no queue is needed. A slot's full flag passes it back and forth
 * between the two, and a full pair of slots holds a worker back when the taker is slower. With one
 * worker, or when threads cannot be started, the rows are formatted and taken on the calling
 * thread alone.
 */
#include "grids/ordered_row_text.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace velmora {
namespace {

// While full is false the slot belongs to its worker, while it is true to the taker. The flag
// changes only under the lock, which is why text and row_ends can be used outside it.
struct block_slot {
    row_text text;
    // The end of each row in text, counted from the block's start: ends 5 and 12 mean rows of 5
    // and 7 characters.
    std::vector<std::size_t> row_ends;
    bool full = false;
};

// Each side is woken only by what it waits for: a worker when the taker has
// emptied one of its slots, the taker when the slot it waits for is full.
struct shared_blocks {
    std::mutex lock;
    std::condition_variable filled;
    std::vector<std::condition_variable> emptied;  // one per worker
    bool stop = false;
    std::vector<block_slot> slots;  // two per worker
};

void format_block(int block, int count, int rows_per_block, const row_formatter& format,
                  block_slot& slot) {
    slot.text.clear();
    slot.row_ends.clear();
    const int first = block * rows_per_block;
    // The last block may be short: 10 rows in blocks of 4 leave rows 8 and 9 for block 2.
    const int last = std::min(count, first + rows_per_block);
    for (int i = first; i < last; ++i) {
        format(i, slot.text);
        slot.row_ends.push_back(slot.text.size());
    }
}

// Worker w formats blocks w, w + workers, w + 2·workers ... into its two
// slots in turn.
void work(int w, int workers, int blocks, int count, int rows_per_block,
          const row_formatter& format, shared_blocks& shared) {
    for (int k = 0;; ++k) {
        const int block = w + k * workers;
        if (block >= blocks) return;
        // With 3 workers, worker 1 puts blocks 1, 4 and 7 into slots 2, 3 and 2.
        block_slot& slot = shared.slots[static_cast<std::size_t>(2 * w + k % 2)];
        {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.emptied[static_cast<std::size_t>(w)].wait(
                hold, [&] { return shared.stop || !slot.full; });
            if (shared.stop) return;
        }
        format_block(block, count, rows_per_block, format, slot);
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            slot.full = true;
        }
        // Only the calling thread waits on filled; it checks its own slot again when woken for
        // another.
        shared.filled.notify_one();
    }
}

bool take_block(int block, int rows_per_block, const block_slot& slot, const row_taker& take) {
    std::size_t start = 0;
    for (std::size_t j = 0; j < slot.row_ends.size(); ++j) {
        const std::size_t end = slot.row_ends[j];
        const int i = block * rows_per_block + static_cast<int>(j);
        if (!take(i, std::string_view(slot.text.data() + start, end - start))) return false;
        start = end;
    }
    return true;
}

void stop_all(shared_blocks& shared) {
    {
        // Set under the lock, so a worker about to wait cannot miss both the flag and the wake-up.
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.stop = true;
    }
    for (auto& worker : shared.emptied) worker.notify_one();
}

void take_on_one_thread(int count, const row_formatter& format, const row_taker& take) {
    row_text text;
    for (int i = 0; i < count; ++i) {
        text.clear();
        format(i, text);
        if (!take(i, std::string_view(text.data(), text.size()))) return;
    }
}

}  // namespace

void take_rows_in_order(int count, int rows_per_block, int threads, const row_formatter& format,
                        const row_taker& take) {
    if (count <= 0) return;
    rows_per_block = std::max(1, rows_per_block);
    // Rounds up without the sum that could overflow: 10 rows by 4 make 3 blocks.
    const int blocks = (count - 1) / rows_per_block + 1;
    const int workers = std::min(threads, blocks);
    if (workers <= 1) {
        take_on_one_thread(count, format, take);
        return;
    }
    shared_blocks shared;
    shared.slots.resize(static_cast<std::size_t>(2 * workers));
    // Built at its full size and moved in, since a condition variable cannot be moved as resize()
    // would require.
    shared.emptied = std::vector<std::condition_variable>(static_cast<std::size_t>(workers));
    std::vector<std::thread> pool;
    try {
        for (int w = 0; w < workers; ++w)
            pool.emplace_back(work, w, workers, blocks, count, rows_per_block, std::cref(format),
                              std::ref(shared));
    } catch (const std::system_error&) {
        // No thread to be had: nothing is taken yet, so one thread does it all.
        stop_all(shared);
        // Workers already started use shared by reference and must end before it does; what they
        // formatted is dropped.
        for (auto& t : pool) t.join();
        take_on_one_thread(count, format, take);
        return;
    }
    for (int block = 0; block < blocks; ++block) {
        const int w = block % workers;
        const int k = block / workers;
        block_slot& slot = shared.slots[static_cast<std::size_t>(2 * w + k % 2)];
        {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.filled.wait(hold, [&] { return slot.full; });
        }
        if (!take_block(block, rows_per_block, slot, take)) {
            stop_all(shared);
            break;
        }
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            // Only after take_block(), whose string views point into the slot's text.
            slot.full = false;
        }
        shared.emptied[static_cast<std::size_t>(w)].notify_one();
    }
    for (auto& t : pool) t.join();
}

}  // namespace velmora
