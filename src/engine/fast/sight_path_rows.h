#pragma once
#include <algorithm>
#include <cstdint>

namespace velmora {

// The path of the sight line from (0, 0) to (u, v) of line_of_sight.h, row
// by row from the source's row outwards: in row b the columns a between 0
// and u with -w <= 2·(v·a - u·b) <= w, w = |u| + |v|. Along the rows the
// bounds of that inequality move by 2·u·|v| over 2·|v|, so they are carried
// as whole quotients and remainders instead of divided anew for each row.
class sight_path_rows {
  public:
    sight_path_rows(std::int32_t u, std::int32_t v)
        : step_(v < 0 ? -1 : 1), rows_(v < 0 ? -v : v), lo_(std::min(0, u)), hi_(std::max(0, u)) {
        if (rows_ == 0) {
            first_ = lo_;
            last_ = hi_;
            return;
        }
        // With v < 0 the inequality holds for -v, -b alike, so row i counts
        // as b = i with |v| rows: first = ceil((2·u·i - w) / d), last =
        // floor((2·u·i + w) / d), d = 2·|v|.
        divisor_ = 2 * static_cast<std::int64_t>(rows_);
        const std::int64_t w = std::llabs(static_cast<std::int64_t>(u)) + rows_;
        const std::int64_t rise = 2 * static_cast<std::int64_t>(u);
        step_q_ = floor_div(rise, divisor_);
        step_r_ = rise - step_q_ * divisor_;
        // ceil(n / d) = floor((n + d - 1) / d)
        start(-w + divisor_ - 1, first_q_, first_r_);
        start(w, last_q_, last_r_);
        clip();
    }

    bool done() const { return i_ > rows_; }
    std::int32_t b() const { return i_ * step_; }
    std::int32_t first() const { return first_; }
    std::int32_t last() const { return last_; }

    void next() {
        ++i_;
        if (rows_ == 0 || i_ > rows_) return;
        advance(first_q_, first_r_);
        advance(last_q_, last_r_);
        clip();
    }

  private:
    static std::int64_t floor_div(std::int64_t n, std::int64_t d) {
        const std::int64_t q = n / d;
        return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
    }
    void start(std::int64_t n, std::int64_t& q, std::int64_t& r) const {
        q = floor_div(n, divisor_);
        r = n - q * divisor_;
    }
    void advance(std::int64_t& q, std::int64_t& r) const {
        q += step_q_;
        r += step_r_;
        if (r >= divisor_) {
            r -= divisor_;
            ++q;
        }
    }
    void clip() {
        first_ = static_cast<std::int32_t>(std::max<std::int64_t>(lo_, first_q_));
        last_ = static_cast<std::int32_t>(std::min<std::int64_t>(hi_, last_q_));
    }

    std::int32_t step_;
    std::int32_t rows_;
    std::int32_t lo_;
    std::int32_t hi_;
    std::int32_t i_ = 0;
    std::int32_t first_ = 0;
    std::int32_t last_ = 0;
    std::int64_t divisor_ = 1;
    std::int64_t step_q_ = 0;
    std::int64_t step_r_ = 0;
    std::int64_t first_q_ = 0;
    std::int64_t first_r_ = 0;
    std::int64_t last_q_ = 0;
    std::int64_t last_r_ = 0;
};

}  // namespace velmora
