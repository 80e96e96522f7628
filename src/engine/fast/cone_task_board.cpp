#include "engine/fast/cone_task_board.h"

#include <algorithm>
#include <numeric>

#include "engine/fast/blocks_over.h"

namespace velmora {
namespace {

// A thread keeps its group while the group is no more than this many chunks
// ahead of the group that lags most among those waiting: its rows are still
// in the thread's cache.
constexpr std::int32_t allowed_lead = 4;

}  // namespace

cone_task_board::cone_task_board(std::int32_t rows, std::int32_t chunk_shift,
                                 std::int32_t group_shift)
    : rows_(rows),
      chunk_shift_(chunk_shift),
      group_shift_(group_shift),
      chunks_(blocks_over(rows, chunk_shift)),
      groups_(blocks_over(rows, group_shift)),
      done_(static_cast<std::size_t>(groups_), 0),
      waiting_(static_cast<std::size_t>(groups_)) {
    // Fewest chunks done first; among equals the lowest group. All start at
    // 0, so the groups in order form a heap already.
    std::iota(waiting_.begin(), waiting_.end(), 0);
    if (chunks_ == 0) waiting_.clear();
}

cell_span cone_task_board::rows_of(std::int32_t index, std::int32_t shift) const {
    return {index << shift, std::min(rows_, (index + 1) << shift) - 1};
}

namespace {

// The order of the heap of waiting groups: a group sinks below another that
// has done fewer chunks, or as many with a lower number.
struct lags_less {
    const std::vector<std::int32_t>& done;
    bool operator()(std::int32_t a, std::int32_t b) const {
        return done[a] > done[b] || (done[a] == done[b] && a > b);
    }
};

}  // namespace

bool cone_task_board::take(task& t, std::int32_t own) {
    const lags_less order{done_};
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] {
        return closed_ || !waiting_.empty() ||
               std::all_of(done_.begin(), done_.end(),
                           [&](std::int32_t d) { return d >= chunks_; });
    });
    if (closed_ || waiting_.empty()) return false;
    const auto mine = std::find(waiting_.begin(), waiting_.end(), own);
    if (mine != waiting_.end() && done_[own] <= done_[waiting_.front()] + allowed_lead) {
        *mine = waiting_.back();
        waiting_.pop_back();
        std::make_heap(waiting_.begin(), waiting_.end(), order);
        t.group = own;
    } else {
        std::pop_heap(waiting_.begin(), waiting_.end(), order);
        t.group = waiting_.back();
        waiting_.pop_back();
    }
    t.chunk = done_[t.group];
    return true;
}

void cone_task_board::finish(const task& t) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        done_[t.group] = t.chunk + 1;
        if (done_[t.group] < chunks_) {
            waiting_.push_back(t.group);
            std::push_heap(waiting_.begin(), waiting_.end(), lags_less{done_});
        }
    }
    changed_.notify_all();
}

void cone_task_board::close() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
    }
    changed_.notify_all();
}

std::int32_t cone_task_board::rows_done_locked() const {
    std::int32_t chunks = chunks_;
    for (const std::int32_t d : done_) chunks = std::min(chunks, d);
    return std::min(rows_, chunks << chunk_shift_);
}

std::int32_t cone_task_board::rows_done() {
    const std::lock_guard<std::mutex> hold(lock_);
    return rows_done_locked();
}

bool cone_task_board::wait_for_more(std::int32_t known, std::chrono::milliseconds at_most) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, at_most, [&] { return rows_done_locked() > known; });
}

}  // namespace velmora
