#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// One bit per cell, set where the propagation follows a source: the cell's
// code marks a source and its elevation is not empty. Rows can be filled at
// the same time from different threads.
class source_mask {
  public:
    // All bits clear for rows x cols cells. Throws std::bad_alloc.
    void allocate(std::int32_t rows, std::int32_t cols);
    // Sets the bits of rows first .. last.
    void fill_rows(const coded_grid& sources, const value_grid& dem, const grid_header& header,
                   std::int32_t first, std::int32_t last);

    // Calls visit(c) for every source column c of row r, from the lowest.
    template <class visit_call>
    void for_each_in_row(std::int32_t r, visit_call&& visit) const {
        const std::uint64_t* words = bits_.data() + static_cast<std::size_t>(r) * words_per_row_;
        for (std::int32_t w = 0; w < words_per_row_; ++w) {
            for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
                visit(w * 64 + std::countr_zero(bits));
            }
        }
    }

    // The number of source columns of row r.
    std::int32_t count_in_row(std::int32_t r) const {
        const std::uint64_t* words = bits_.data() + static_cast<std::size_t>(r) * words_per_row_;
        std::int32_t n = 0;
        for (std::int32_t w = 0; w < words_per_row_; ++w) n += std::popcount(words[w]);
        return n;
    }

  private:
    std::int32_t words_per_row_ = 0;
    std::vector<std::uint64_t> bits_;
};

}  // namespace velmora
