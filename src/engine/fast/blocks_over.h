#pragma once
#include <cstdint>

namespace velmora {

// Blocks of 2^shift cells (rows, chunks) needed to cover `cells`: the
// quotient rounded up, in 64 bits so that a grid's full extent cannot overflow.
inline std::int32_t blocks_over(std::int32_t cells, std::int32_t shift) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(cells) + (1 << shift) - 1) >>
                                     shift);
}

}  // namespace velmora
