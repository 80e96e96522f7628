#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/progress_sink.h"

namespace velmora {

// Several workers pass over the same source rows, each for its own target
// rows; a source row is done when every worker is past it. The workers only
// record how far they are; the calling thread shows "Nb line: r / rows"
// for each row as it becomes done, in order, with the positions of a single
// pass.
class ordered_row_progress {
  public:
    ordered_row_progress(std::int32_t workers, std::int32_t rows);

    // From a worker: it has finished source row `row`.
    void finished_row(std::int32_t worker, std::int32_t row);

    // From the calling thread: shows every row that is done and not yet shown.
    void show_done(progress_sink& progress);
    // From the calling thread: shows the rows as they become done, until the last.
    void show_until_all_done(progress_sink& progress);

  private:
    std::int32_t rows_done() const;  // rows every worker is past; the lock is held
    void show_rows(progress_sink& progress, std::int32_t done);

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::int32_t> past_;  // per worker: source rows finished
    std::int32_t rows_;
    std::int32_t shown_ = 0;
};

}  // namespace velmora
