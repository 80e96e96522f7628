#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace velmora {

// The text of a block of rows, grown as the rows are formatted into it; written
// into as a grid_output is (room, done, write), so one row formatter serves both.
class row_text {
  public:
    // Room for at least n characters; advance with done().
    char* room(std::size_t n) {
        if (bytes_.size() - used_ < n) bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        return bytes_.data() + used_;
    }
    void done(char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
    void write(std::string_view text) {
        char* p = room(text.size());
        text.copy(p, text.size());
        used_ += text.size();
    }
    std::size_t size() const { return used_; }
    const char* data() const { return bytes_.data(); }
    void clear() { used_ = 0; }

  private:
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

// Appends the text of the i-th row in writing order.
using row_formatter = std::function<void(int i, row_text& text)>;
// Takes the text of the i-th row; false stops the writing.
using row_taker = std::function<bool(int i, std::string_view text)>;

// Formats rows 0..count-1 (writing order) in blocks of rows_per_block on up to
// `threads` threads and hands every row's text to `take` in order on the
// calling thread, so the bytes come out as one thread would make them. Each
// thread keeps at most two blocks, one being formatted and one waiting to be
// taken. The formatter must be safe to call from several threads at once.
void take_rows_in_order(int count, int rows_per_block, int threads, const row_formatter& format,
                        const row_taker& take);

}  // namespace velmora
