#pragma once
#include <algorithm>
#include <cstdint>

namespace velmora {

// Rows or columns [first, last] of a grid; empty when last < first.
struct cell_span {
    std::int32_t first = 0;
    std::int32_t last = -1;

    [[nodiscard]] bool empty() const { return last < first; }
};

// The cells centre - half .. centre + half, clipped to 0 .. cells - 1.
inline cell_span clipped_span(std::int32_t centre, std::int32_t half, std::int32_t cells) {
    const std::int64_t first = static_cast<std::int64_t>(centre) - half;
    const std::int64_t last = static_cast<std::int64_t>(centre) + half;
    return {static_cast<std::int32_t>(std::max<std::int64_t>(first, 0)),
            static_cast<std::int32_t>(std::min<std::int64_t>(last, cells - 1))};
}

inline cell_span overlap(cell_span a, cell_span b) {
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

}  // namespace velmora
