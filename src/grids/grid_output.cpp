/*
 * Collects text in a memory buffer and passes it in blocks to a file that takes its final place
 * only in finish. The order is open, any number of writes, then finish; opening again or
 * destroying the object discards what was not finished. Errors are not returned by write: the
 * first one stays in error_, later output is dropped, and finish reports it.
 */
#include "grids/grid_output.h"

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

constexpr std::size_t output_buffer_size = std::size_t{1} << 20;

}  // namespace

grid_output::~grid_output() { discard(); }

grid_output::grid_output(grid_output&& other) noexcept { *this = std::move(other); }

grid_output& grid_output::operator=(grid_output&& other) noexcept {
    if (this == &other) return *this;
    discard();
    file_ = std::move(other.file_);
    buffer_ = std::move(other.buffer_);
    capacity_ = other.capacity_;
    used_ = other.used_;
    written_ = other.written_;
    fault_after_ = other.fault_after_;
    error_ = other.error_;
    other.capacity_ = other.used_ = 0;
    other.error_ = 0;
    return *this;
}

bool grid_output::open(const std::string& target, std::string& error) {
    discard();
    error_ = 0;
    written_ = 0;
    used_ = 0;
    if (!file_.open(target, error)) return false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(output_buffer_size);
    capacity_ = output_buffer_size;
    return true;
}

void grid_output::count_written_elsewhere(std::uintmax_t bytes) {
    if (error_) return;
    // With a limit of 100 and 90 bytes written, 10 more pass and 11 set ENOSPC, leaving written_
    // at 90.
    if (written_ + bytes > fault_after_) {
        error_ = ENOSPC;
        return;
    }
    written_ += bytes;
}

void grid_output::write(std::string_view text) {
    if (!buffer_) return;  // never opened
    while (!text.empty()) {
        // Text longer than the buffer goes through in pieces: 2.5 MiB into an empty 1 MiB buffer
        // flushes twice and leaves half a MiB waiting.
        if (used_ == capacity_) flush();
        std::size_t n = std::min(text.size(), capacity_ - used_);
        std::memcpy(buffer_.get() + used_, text.data(), n);
        used_ += n;
        text.remove_prefix(n);
    }
}

void grid_output::flush() {
    std::size_t n = used_;
    // Emptied before the checks, so that after an error write still finds room and its loop ends;
    // the text is thrown away.
    used_ = 0;
    if (n == 0 || error_ || !file_.is_open()) return;
    if (written_ + n > fault_after_) {
        error_ = ENOSPC;
        return;
    }
    // fwrite may fail without setting errno; clearing it keeps a stale code from being reported,
    // and EIO stands in.
    errno = 0;
    if (std::fwrite(buffer_.get(), 1, n, file_.stream()) != n) {
        error_ = errno ? errno : EIO;
        return;
    }
    written_ += n;
}

// Empties both this buffer and the stream's own, so another writer can continue in the file at
// offset at. Call take_back with the bytes it added before writing here again.
bool grid_output::hand_over(std::uintmax_t& at) {
    flush();
    if (!error_ && file_.is_open() && std::fflush(file_.stream()) != 0)
        error_ = errno ? errno : EIO;
    at = written_;
    return !error_ && file_.is_open();
}

void grid_output::take_back(std::uintmax_t bytes) {
    count_written_elsewhere(bytes);
    // The stream's position still lies before the bytes added elsewhere; without the seek the next
    // flush could overwrite them.
    if (!error_ && file_.is_open() && std::fseek(file_.stream(), 0, SEEK_END) != 0)
        error_ = errno ? errno : EIO;
}

std::string grid_output::error_text() const { return system_error_text(error_); }

bool grid_output::finish() {
    file_group_replacement alone;
    return finish(alone);
}

bool grid_output::finish(file_group_replacement& side_files) {
    if (!file_.is_open()) {
        // An error recorded earlier is kept, as it tells more than EBADF.
        if (!error_) error_ = EBADF;
        side_files.discard();
        discard();
        return false;
    }
    flush();
    if (error_) {
        // The side files are given up along with the grid, so they are not committed without it.
        side_files.discard();
        discard();
        return false;
    }
    error_ = side_files.commit(file_);
    used_ = 0;
    return error_ == 0;
}

void grid_output::discard() noexcept {
    file_.discard();
    used_ = 0;
}

}  // namespace velmora
