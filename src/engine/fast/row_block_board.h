#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/cell_span.h"

namespace velmora {

// Rows shared among threads in blocks of 2^block_shift, given out from the
// first once the board is opened; tells how many rows from the first are
// done, for the one thread that shows them.
class row_block_board {
  public:
    // Throws std::bad_alloc.
    row_block_board(std::int32_t rows, std::int32_t block_shift);

    // Blocks are given out from now on.
    void open();
    // No block is given out any more: the work is given up.
    void close();

    // Puts the next block's rows into rows, waiting until the board is
    // opened; false once every block is taken or the board is closed.
    [[nodiscard]] bool take(cell_span& rows);
    // Marks the block of rows done.
    void finish(cell_span rows);

    // Rows from the first that are all done.
    std::int32_t rows_done();
    // Waits until more than `known` rows are done, at most `at_most`;
    // false when none more were done meanwhile.
    bool wait_for_more(std::int32_t known, std::chrono::milliseconds at_most);

  private:
    std::int32_t rows_;
    std::int32_t block_shift_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<char> done_;        // per block
    std::int32_t next_ = 0;         // the next block to give out
    std::int32_t blocks_done_ = 0;  // blocks from the first all done
    bool open_ = false;
    bool closed_ = false;
};

}  // namespace velmora
