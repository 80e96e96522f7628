#pragma once
#include <cmath>

#include "platform/progress_sink.h"

namespace velmora {

// Progress gauge for a grid row: row / (nrows - 1) of the full gauge,
// rounded to the nearest whole number, halves to even. nrows must exceed 1.
inline int row_gauge(int row, int nrows) {
    return static_cast<int>(
        std::nearbyint(static_cast<double>(row) / static_cast<double>(nrows - 1) * progress_full));
}

}  // namespace velmora
