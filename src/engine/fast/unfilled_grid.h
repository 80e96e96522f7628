#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmora {

// A rows x cols array, row-major, whose cells are not set when it is
// allocated: the memory is first touched where rows are cleared, so threads
// that clear their own rows share that work.
template <class T>
class unfilled_grid {
  public:
    // Throws std::bad_alloc.
    void allocate(std::int32_t rows, std::int32_t cols) {
        cells_ = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(rows) *
                                                     static_cast<std::size_t>(cols));
        rows_ = rows;
        cols_ = cols;
    }
    void release() noexcept {
        cells_.reset();
        rows_ = 0;
        cols_ = 0;
    }

    // Sets every cell of rows first .. last to T{}.
    void clear_rows(std::int32_t first, std::int32_t last) {
        if (cells_ && last >= first) std::fill(row(first), row(last + 1), T{});
    }

    std::int32_t rows() const { return rows_; }
    std::int32_t cols() const { return cols_; }
    T* row(std::int32_t r) { return cells_.get() + static_cast<std::size_t>(r) * cols_; }
    const T* row(std::int32_t r) const {
        return cells_.get() + static_cast<std::size_t>(r) * cols_;
    }

  private:
    std::unique_ptr<T[]> cells_;
    std::int32_t rows_ = 0;
    std::int32_t cols_ = 0;
};

}  // namespace velmora
