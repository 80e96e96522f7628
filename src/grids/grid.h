#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmora {

// Gives vector elements made without a value their default initialisation,
// which for numbers is none: a grid a reader is about to fill cell by cell
// is not first cleared, and its pages are first touched by the threads that
// fill them.
template <class T>
struct uncleared_allocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = uncleared_allocator<U>;
    };
    uncleared_allocator() = default;
    template <class U>
    uncleared_allocator(const uncleared_allocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A two-dimensional array indexed (row, column), row 0 the southern row and
// column 0 the western column. Cells are stored row-major and contiguous, so a
// row is one run of memory that inner loops can walk.
template <class T>
class grid {
  public:
    grid() = default;
    grid(int rows, int cols, T fill = T{}) { resize(rows, cols, fill); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::size_t size() const { return cells_.size(); }
    [[nodiscard]] bool empty() const { return cells_.empty(); }

    T& operator()(int row, int col) { return cells_[index(row, col)]; }
    const T& operator()(int row, int col) const { return cells_[index(row, col)]; }
    T* row(int r) { return cells_.data() + static_cast<std::size_t>(r) * cols_; }
    const T* row(int r) const { return cells_.data() + static_cast<std::size_t>(r) * cols_; }
    T* data() { return cells_.data(); }
    const T* data() const { return cells_.data(); }

    // Sizes the array to rows x cols, every cell set to fill. Throws
    // std::bad_alloc when the memory is not there; see try_resize.
    void resize(int rows, int cols, T fill = T{}) {
        cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), fill);
        rows_ = rows;
        cols_ = cols;
    }

    // As resize, but answers false (and leaves a stub) when the memory is not there.
    [[nodiscard]] bool try_resize(int rows, int cols, T fill = T{}) noexcept {
        return guarded([&] { resize(rows, cols, fill); });
    }

    // As try_resize, but the cells hold no value until written: for a reader
    // that writes every cell or releases the grid.
    [[nodiscard]] bool try_resize_uncleared(int rows, int cols) noexcept {
        return guarded([&] {
            cells_.clear();
            cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
            rows_ = rows;
            cols_ = cols;
        });
    }

    // Large grids are given back at the end of a command by reducing them to
    // a stub of 2 x 2 zero cells.
    void release() noexcept {
        std::vector<T, uncleared_allocator<T>> stub(4, T{});
        cells_.swap(stub);
        rows_ = 2;
        cols_ = 2;
    }

    bool operator==(const grid& other) const = default;

  private:
    // Runs a sizing step; false, with a stub left, when the memory is not there.
    template <class Sizing>
    bool guarded(Sizing sizing) noexcept {
        try {
            sizing();
            return true;
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
        release();
        return false;
    }

    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col);
    }

    std::vector<T, uncleared_allocator<T>> cells_;
    int rows_ = 0;
    int cols_ = 0;
};

using value_grid = grid<float>;
using code_grid = grid<std::int32_t>;

}  // namespace velmora
