/*
 * Turns the separate advance of several workers into one ordered display of rows. Workers store
 * their counts under the lock and wake the calling thread, which shows the new rows after
 * releasing it, so the display does not hold them up. Only the calling thread uses shown_, so it
 * needs no lock.
 */
#include "engine/ordered_row_progress.h"

#include <algorithm>

#include "engine/row_progress.h"

namespace velmora {

ordered_row_progress::ordered_row_progress(std::int32_t workers, std::int32_t rows)
    : past_(static_cast<std::size_t>(workers), 0), rows_(rows) {}

void ordered_row_progress::finished_row(std::int32_t worker, std::int32_t row) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        past_[static_cast<std::size_t>(worker)] = row + 1;
    }
    changed_.notify_one();
}

std::int32_t ordered_row_progress::rows_done() const {
    // Counts of 5, 3 and 4 give 3 rows done; at least one worker is needed, as the result is
    // dereferenced.
    return *std::min_element(past_.begin(), past_.end());
}

void ordered_row_progress::show_rows(progress_sink& progress, std::int32_t done) {
    for (; shown_ < done; ++shown_) {
        progress.show_progress(row_progress_text("Nb line: ", shown_, rows_),
                               rounded_row_position(shown_, rows_), true);
    }
}

void ordered_row_progress::show_done(progress_sink& progress) {
    std::int32_t done = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        done = rows_done();
    }
    show_rows(progress, done);
}

void ordered_row_progress::show_until_all_done(progress_sink& progress) {
    // Ends only when every worker has reported the last row.
    while (shown_ < rows_) {
        std::int32_t done = 0;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [&] { return rows_done() > shown_; });
            done = rows_done();
        }
        show_rows(progress, done);
    }
}

}  // namespace velmora
