#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/fast/cone_window.h"

namespace velmora {

// The work of a propagation shared among threads as tasks. The source rows
// are cut into chunks and the target rows into groups; task (group, chunk)
// follows the sources of the chunk over the target rows of the group. The
// chunks of one group are taken one after the other, by one thread at a
// time, so every target cell gets its contributions in the order of the
// sources; the groups advance independently of each other, and a thread
// that is done with a task takes the group that lags most, unless its own
// is not far ahead. A source row is done once every group is past its chunk.
class cone_task_board {
  public:
    struct task {
        std::int32_t group = -1;
        std::int32_t chunk = 0;
    };

    // For `rows` rows of sources and targets, in chunks of 2^chunk_shift
    // source rows and groups of 2^group_shift target rows. Throws std::bad_alloc.
    cone_task_board(std::int32_t rows, std::int32_t chunk_shift, std::int32_t group_shift);

    std::int32_t groups() const { return groups_; }
    cell_span source_rows(const task& t) const { return rows_of(t.chunk, chunk_shift_); }
    cell_span target_rows(const task& t) const { return rows_of(t.group, group_shift_); }

    // Puts the next task into t, waiting while every group that is left is
    // being worked on; false when every task is done or taken. A thread that
    // just finished a chunk of group `own` goes on with that group unless it
    // is well ahead of the others.
    [[nodiscard]] bool take(task& t, std::int32_t own = -1);
    // Marks t done.
    void finish(const task& t);
    // No task is given out any more: the pass is given up.
    void close();

    // Source rows that every group is past.
    std::int32_t rows_done();
    // Waits until more than `known` source rows are done, at most `at_most`;
    // false when none more were done meanwhile.
    bool wait_for_more(std::int32_t known, std::chrono::milliseconds at_most);

  private:
    cell_span rows_of(std::int32_t index, std::int32_t shift) const;
    std::int32_t rows_done_locked() const;

    std::int32_t rows_;
    std::int32_t chunk_shift_;
    std::int32_t group_shift_;
    std::int32_t chunks_;
    std::int32_t groups_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::int32_t> done_;  // per group, its chunks done
    // Groups waiting for a thread, as a heap: the one with the fewest chunks done on top.
    std::vector<std::int32_t> waiting_;
    bool closed_ = false;
};

}  // namespace velmora
