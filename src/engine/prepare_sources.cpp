#include "engine/prepare_sources.h"

#include <atomic>
#include <cmath>
#include <new>

#include "engine/row_ranges.h"
#include "engine/source_codes.h"

namespace velmora {
namespace {

constexpr float largest_direction = 360.0f;
constexpr std::int32_t direction_mode = 2;

// True when every value of the row is either below 0 or at most 360; a value
// that is not a number is neither. Without branches, so that the compiler
// takes several cells at once.
bool row_in_range(const float* values, std::int32_t cols) {
    int outside = 0;
    for (std::int32_t c = 0; c < cols; ++c)
        outside |= !(values[c] < 0.0f) & !(values[c] <= largest_direction);
    return outside == 0;
}

// The codes of a row whose values are all in range.
void code_row(const float* values, std::int32_t* codes, std::int32_t cols, std::int32_t fill_value,
              std::int32_t angle_mode) {
    if (angle_mode == direction_mode) {
        for (std::int32_t c = 0; c < cols; ++c)
            codes[c] = values[c] < 0.0f ? no_source_code
                                        : static_cast<std::int32_t>(std::nearbyint(values[c]));
        return;
    }
    for (std::int32_t c = 0; c < cols; ++c)
        codes[c] = values[c] < 0.0f ? no_source_code : fill_value;
}

}  // namespace

outcome prepare_sources(coded_grid& grid, grid_header& header, const std::string& display_name,
                        std::int32_t fill_value, std::int32_t angle_mode, progress_sink&,
                        int threads) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    // Every code is written below (or the grid released), its page first
    // touched by the thread that writes it.
    if (!grid.codes.try_resize_uncleared(rows, cols)) throw std::bad_alloc();
    std::atomic<bool> refused{false};
    threads = row_pass_threads(threads, static_cast<std::int64_t>(rows) * cols);
    for_row_ranges(rows, threads, [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t r = first; r < last && !refused.load(std::memory_order_relaxed); ++r) {
            const float* values = grid.values.row(r);
            if (!row_in_range(values, cols)) {
                refused.store(true, std::memory_order_relaxed);
                return;
            }
            code_row(values, grid.codes.row(r), cols, fill_value, angle_mode);
        }
    });
    if (refused.load()) {
        grid.release();
        return outcome::refused(
            message_box{"", message_icon::critical,
                        "Value of the value are > 360\u00b0 in file: " + display_name},
            display_after::ended);
    }
    header.zmin = 0;
    header.zmax = 360;
    grid.values.release();
    grid.ready = true;
    return {};
}

}  // namespace velmora
