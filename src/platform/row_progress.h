#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/progress_sink.h"

namespace velmora {

// "<prefix><row> / <rows>", the status text of a pass over grid rows.
inline std::string row_progress_text(std::string_view prefix, std::int32_t row, std::int32_t rows) {
    std::string text(prefix);
    text += std::to_string(row);
    text += " / ";
    text += std::to_string(rows);
    return text;
}

// Gauge after row `row` of `rows`: row/(rows - 1)·32000 rounded to nearest,
// ties to even. A grid of one row is done after its only row: full.
inline int rounded_row_position(std::int32_t row, std::int32_t rows) {
    if (rows <= 1) return progress_full;
    return static_cast<int>(
        std::nearbyint(static_cast<double>(row) / static_cast<double>(rows - 1) * progress_full));
}

// As rounded_row_position, but (row·32000)/(rows - 1) with the quotient truncated.
inline int truncated_row_position(std::int32_t row, std::int32_t rows) {
    if (rows <= 1) return progress_full;
    return static_cast<int>(static_cast<std::int64_t>(row) * progress_full / (rows - 1));
}

}  // namespace velmora
