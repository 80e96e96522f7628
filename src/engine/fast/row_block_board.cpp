/*
 * Gives out blocks by a counter and keeps a finished flag per block, all under one mutex. Threads
 * block in take until open or close, then pass the same span to finish. A running count of
 * finished blocks becomes the row total that the showing thread reads or waits on.
 */
#include "engine/fast/row_block_board.h"

#include <algorithm>

#include "engine/fast/blocks_over.h"

namespace velmora {

row_block_board::row_block_board(std::int32_t rows, std::int32_t block_shift)
    : rows_(rows),
      block_shift_(block_shift),
      done_(static_cast<std::size_t>(blocks_over(rows, block_shift)), 0) {}

void row_block_board::open() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        open_ = true;
    }
    changed_.notify_all();
}

void row_block_board::close() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool row_block_board::take(cell_span& rows) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return open_ || closed_; });
    if (closed_ || next_ >= static_cast<std::int32_t>(done_.size())) return false;
    const std::int32_t block = next_++;
    // With 10 rows and a shift of 2, block 2 gets rows 8 to min(10, 12) - 1 = 9.
    rows = {block << block_shift_, std::min(rows_, (block + 1) << block_shift_) - 1};
    return true;
}

void row_block_board::finish(cell_span rows) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        done_[static_cast<std::size_t>(rows.first >> block_shift_)] = 1;
        // Blocks may finish out of order: if block 1 ends before block 0, the count stays 0, then
        // jumps to 2.
        while (blocks_done_ < static_cast<std::int32_t>(done_.size()) && done_[blocks_done_]) {
            ++blocks_done_;
        }
    }
    changed_.notify_all();
}

std::int32_t row_block_board::rows_done() {
    const std::lock_guard<std::mutex> hold(lock_);
    return std::min(rows_, blocks_done_ << block_shift_);
}

bool row_block_board::wait_for_more(std::int32_t known, std::chrono::milliseconds at_most) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, at_most,
                             [&] { return std::min(rows_, blocks_done_ << block_shift_) > known; });
}

}  // namespace velmora
