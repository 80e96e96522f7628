/*
 * Reads the numbers of a grid file's data part in blocks on several threads, with the outcome
 * decided in file order. Threads draw block numbers from a shared counter, read and parse their
 * block on their own, then queue in block_merge, which learns there how many values come before
 * the block. With that count a thread copies its values into the grid while others go on. The
 * first refusal stops all threads, and finish() adds the checks that need the whole file.
 */
#include "grids/parallel_data_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "grids/bytes_at.h"
#include "grids/field_scanner.h"
#include "grids/grid_messages.h"
#include "platform/machine_threads.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

// An error of 0, as when a read fails without setting errno, is reported as a plain input/output
// error.
std::string system_text(int error) { return std::generic_category().message(error ? error : EIO); }

// The blocks' common state: the merge takes blocks one after the other in
// the order of the file, so every block learns how many values precede it.
class block_merge {
  public:
    block_merge(const data_part& part, value_grid& values) : part_(part), values_(values) {
        if (part.after_value) open_line_ = {true, true};
    }

    // Waits until every block before `index` is merged, then merges this
    // one. Answers the index of the block's first value in the file, or -1
    // when the reading stops (a refusal here or earlier).
    std::int64_t merge(std::int64_t index, const data_block& block, const std::string& fault) {
        std::unique_lock lock(mutex_);
        // This cannot wait for ever: numbers are drawn in rising order, so an earlier block is
        // already with some thread, which either merges it or stops the reading.
        turn_.wait(lock, [&] { return merged_ == index || stopped_; });
        if (stopped_) return -1;
        // The count before this block is its first value's place in the file. With 500 values
        // merged, a block of 20 gets 500 and the next one 520.
        const std::int64_t first = count_;
        if (const char* refusal = first_refusal(block, fault)) {
            stop(refusal);
            return -1;
        }
        count_ += static_cast<std::int64_t>(block.values.size());
        if (block.zmax > zmax_) zmax_ = block.zmax;
        if (block.zmin < zmin_) zmin_ = block.zmin;
        ++merged_;
        turn_.notify_all();
        return first;
    }

    // The caller holds the mutex, or the threads are done as in finish(); other callers use
    // stop_locked(). The first refusal is kept and later ones are dropped.
    void stop(const std::string& refusal) {
        if (stopped_) return;
        stopped_ = true;
        refusal_ = refusal;
        turn_.notify_all();
    }
    void stop_locked(const std::string& refusal) {
        std::lock_guard lock(mutex_);
        stop(refusal);
    }
    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }
    std::int64_t values_so_far() {
        std::lock_guard lock(mutex_);
        return count_;
    }

    // After every block: the refusals the whole file decides.
    data_part_outcome finish() {
        data_part_outcome out;
        // The file's last line may have no line end, so no block has judged it yet.
        if (!stopped_ && part_.rules.refuse_separator_lines && open_line_.separators_only())
            stop(grid_messages::invalid_number);
        // Too many values are refused in merge() already, so a count that differs here is too
        // small.
        if (!stopped_ && count_ != part_.expected) stop(grid_messages::wrong_point_count);
        out.refusal = refusal_;
        out.zmin = zmin_;
        out.zmax = zmax_;
        return out;
    }

  private:
    // Of the block's refusal and a value beyond the expected count, the one a
    // single pass through the file meets first.
    const char* first_refusal(const data_block& block, const std::string& fault) {
        // A block that could not be read holds no values, so its fault is the only thing to
        // report.
        if (!fault.empty()) {
            fault_ = fault;
            return fault_.c_str();
        }
        const char* refusal = block.refusal;
        std::int64_t before = static_cast<std::int64_t>(block.values.size());
        if (part_.rules.refuse_separator_lines) {
            // A line can run over several blocks, so what the earlier ones left open is joined
            // with this block's start before it is judged.
            line_stretch line = open_line_;
            line |= block.head;
            if (block.has_line_end) {
                // The line the earlier blocks left open ends before any
                // value of this block when it holds none.
                if (line.separators_only()) {
                    refusal = grid_messages::invalid_number;
                    before = 0;
                }
                open_line_ = block.tail;
            } else {
                // The whole block lies within one line, which stays open for the next block.
                open_line_ = line;
            }
        }
        // With 100 values expected and 98 merged, a block of 5 values is refused as too many even
        // when it has a refusal of its own; with 2 values its own refusal stands.
        if (count_ + before > part_.expected) return grid_messages::too_many_points;
        return refusal;
    }

    const data_part& part_;
    value_grid& values_;
    // Guards the members below it; finish() reads them without it, after the threads' work.
    std::mutex mutex_;
    std::condition_variable turn_;
    // Also the number of the block whose turn it is.
    std::int64_t merged_ = 0;
    std::int64_t count_ = 0;
    float zmin_ = 1E10f;
    float zmax_ = -1E9f;
    line_stretch open_line_;
    bool stopped_ = false;
    std::string refusal_;
    std::string fault_;
};

// Values [first, first + n) of the file into their rows.
void place(const data_part& part, value_grid& values, std::int64_t first, const float* from,
           std::size_t n) {
    // Copies one row's stretch at a time. With 4 columns, 3 rows and the top row first, 5 values
    // from place 6 fill columns 2 and 3 of row 1, then columns 0 to 2 of row 0.
    while (n > 0) {
        const int row_in_file = static_cast<int>(first / part.ncols);
        const int col = static_cast<int>(first % part.ncols);
        const int row = part.top_row_first ? part.nrows - 1 - row_in_file : row_in_file;
        const std::size_t run =
            std::min<std::size_t>(n, static_cast<std::size_t>(part.ncols - col));
        std::copy(from, from + run, values.row(row) + col);
        from += run;
        n -= run;
        first += static_cast<std::int64_t>(run);
    }
}

}  // namespace

data_part_outcome read_data_part_in_parallel(progress_sink& progress, const std::string& status,
                                             const data_part& part, value_grid& values, int threads,
                                             std::size_t block_bytes) {
    data_part_outcome failed;
    const int fd = ::open(part.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failed.refusal = system_text(errno);
        return failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Taken before close(), which may change errno.
        failed.refusal = system_text(errno);
        ::close(fd);
        return failed;
    }
    const std::uintmax_t end = std::min(static_cast<std::uintmax_t>(info.st_size), part.end);
    // Held to the end, so that an offset past the file gives no blocks instead of a wrapped-around
    // difference.
    const std::uintmax_t begin = std::min(part.offset, end);
    block_bytes = std::max<std::size_t>(block_bytes, 1);
    // Rounded up: 1000 bytes in blocks of 300 make 4 blocks, the last of 100 bytes.
    const std::int64_t blocks =
        static_cast<std::int64_t>((end - begin + block_bytes - 1) / block_bytes);

    block_merge merge(part, values);
    std::mutex next_mutex;
    std::int64_t next = 0;
    const std::thread::id caller = std::this_thread::get_id();

    auto work = [&]() {
        try {
            // Both buffers are reused from block to block by their thread.
            std::vector<char> text;
            data_block block;
            for (;;) {
                std::int64_t index;
                {
                    std::lock_guard lock(next_mutex);
                    index = next++;
                }
                if (index >= blocks || merge.stopped()) return;
                const std::uintmax_t from =
                    begin + static_cast<std::uintmax_t>(index) * block_bytes;
                const std::uintmax_t to = std::min<std::uintmax_t>(from + block_bytes, end);
                // One byte before the block tells whether it starts inside a
                // field; past its end, the rest of a field it cuts.
                const std::uintmax_t look_back = from > begin ? 1 : 0;
                // A field cut by the boundary belongs to the block it starts in: with "12" at the
                // end of one block and "34" at the start of the next, the first reads on to get
                // "1234" and the second is told that it starts inside a field.
                const std::size_t tail_room = static_cast<std::size_t>(
                    std::min<std::uintmax_t>(end - to, field_scanner::max_field + 1));
                const std::size_t size = static_cast<std::size_t>(to - from + look_back);
                text.resize(size + tail_room);
                std::string fault;
                std::size_t used = size;
                if (!read_bytes_at(fd, text.data(), size, from - look_back)) {
                    fault = system_text(errno);
                } else if (tail_room > 0 && is_field_byte(text[size - 1])) {
                    if (!read_bytes_at(fd, text.data() + size, tail_room, to)) {
                        fault = system_text(errno);
                    } else {
                        while (used < size + tail_room && is_field_byte(text[used])) ++used;
                    }
                }
                if (fault.empty())
                    parse_data_block(text.data() + look_back, used - look_back,
                                     look_back && is_field_byte(text[0]), part.rules, block);
                else
                    block = data_block{};
                // A failed read takes its turn here too, so that a refusal in an earlier block
                // still comes first.
                const std::int64_t first = merge.merge(index, block, fault);
                if (first < 0) return;
                // Done outside the merge's lock: the blocks' value ranges do not overlap, so
                // threads write to different cells.
                place(part, values, first, block.values.data(), block.values.size());
                // Progress is shown from the calling thread alone, after its own blocks.
                if (std::this_thread::get_id() == caller) {
                    const std::int64_t done = std::min(
                        first + static_cast<std::int64_t>(block.values.size()), part.expected);
                    int row =
                        static_cast<int>(std::min<std::int64_t>(done / part.ncols, part.nrows - 1));
                    // With 100 columns and 50 rows, 1250 values done mean row 12, or row 37 when
                    // the file starts at the top.
                    if (part.top_row_first) row = part.nrows - 1 - row;
                    if (part.nrows > 1)
                        progress.show_progress(status, rounded_row_position(row, part.nrows), true);
                }
            }
        } catch (const std::bad_alloc&) {
            // This thread's block will never be merged, so the threads waiting for their turn
            // behind it have to be released.
            merge.stop_locked(grid_messages::not_enough_memory);
        }
    };

    run_on_threads(static_cast<int>(std::min<std::int64_t>(threads, blocks)), work);
    ::close(fd);
    return merge.finish();
}

}  // namespace velmora
