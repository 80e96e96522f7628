/*
 * Turns a file into field and line-end tokens from one reusable buffer, where pos_ to end_ is the
 * unread part and base_ the file offset of its first byte. next() hands field bytes to
 * scan_field(), and both call refill() when the buffer runs dry. Once refill() gives up, finish()
 * picks the closing token.
 */
#include "grids/field_scanner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace velmora {

bool field_scanner::open(const std::string& path) {
    close();
    error_.clear();
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = std::generic_category().message(errno ? errno : ENOENT);
        return false;
    }
    std::error_code ec;
    size_ = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (ec) size_ = 0;
    // Not zeroed: only what fread fills is ever looked at.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_size);
    pos_ = end_ = 0;
    base_ = 0;
    at_end_ = failed_ = after_cr_ = line_open_ = text_on_line_ = line_had_text_ = false;
    return true;
}

void field_scanner::close() noexcept {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void field_scanner::skip_byte_order_mark() {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    while (end_ - pos_ < mark.size() && refill()) {
    }
    if (std::string_view(buffer_.get() + pos_, end_ - pos_).substr(0, mark.size()) == mark)
        pos_ += mark.size();
}

// The shift happens even when nothing more can be read. Keeping from 1000 with end_ at 1006 moves
// 6 bytes to the front and adds 1000 to base_, so position() stays the same.
bool field_scanner::refill(std::size_t keep_from) {
    std::size_t kept = end_ - keep_from;
    if (kept && keep_from) std::memmove(buffer_.get(), buffer_.get() + keep_from, kept);
    pos_ -= keep_from;
    base_ += keep_from;
    end_ = kept;
    if (at_end_ || failed_ || !file_) return false;
    errno = 0;
    std::size_t got = std::fread(buffer_.get() + end_, 1, buffer_size - end_, file_);
    if (got == 0) {
        if (std::ferror(file_)) {
            failed_ = true;
            error_ = std::generic_category().message(errno ? errno : EIO);
        } else {
            at_end_ = true;
        }
        return false;
    }
    end_ += got;
    return true;
}

field_scanner::token field_scanner::finish() {
    if (failed_) return token::read_error;
    // An unfinished last line gives its line end first; end_line() clears line_open_, so the next
    // call reports the end of the file.
    if (line_open_) return end_line();
    return token::end_of_file;
}

field_scanner::token field_scanner::scan_field() {
    line_open_ = true;
    text_on_line_ = true;
    too_long_ = false;
    std::size_t start = pos_;
    for (;;) {
        const char* p = buffer_.get();
        while (pos_ < end_ && detail::scanner_classes[static_cast<unsigned char>(p[pos_])] ==
                                  detail::scan_class::field)
            ++pos_;
        if (pos_ - start > max_field) {
            // Too long to be a number: drop what was read so far, keep skipping.
            too_long_ = true;
            // Also bounds what refill() must keep to max_field bytes, so fread always has room and
            // a count of 0 means end or fault.
            start = pos_;
        }
        if (pos_ < end_) break;
        // The field runs on past the buffer: keep its start and read on.
        bool more = refill(start);
        // refill() has moved the kept bytes to the front, even if it returned false.
        start = 0;
        if (!more) {
            if (failed_) return token::read_error;
            break;
        }
    }
    field_ = too_long_ ? std::string_view{} : std::string_view(buffer_.get() + start, pos_ - start);
    return token::field;
}

}  // namespace velmora
