/*
 * Holds the decisions shared by the readers of text grids: how many values to expect, which
 * message refuses a field, how a failed reading is wound up, and how many threads and what block
 * size to use.
 */
#include "grids/data_reading.h"

#include <algorithm>
#include <cmath>

#include "grids/grid_messages.h"
#include "grids/number_parsing.h"
#include "platform/machine_threads.h"

namespace velmora {

std::int64_t expected_value_count(const grid_header& header) {
    // Multiplied as doubles, so that two large counts do not overflow a 32-bit product.
    return static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(header.nrows) * static_cast<double>(header.ncols)));
}

const char* read_data_value(const field_scanner& file, float& v) {
    // The length is tested first: a field too long for the scanner is refused without being
    // parsed.
    return refusal_of(file.field_too_long() ? number_reading::not_numeric
                                            : read_single(file.field(), v));
}

const char* refusal_of(number_reading reading) {
    switch (reading) {
        case number_reading::number:
            return nullptr;
        case number_reading::not_numeric:
            return grid_messages::data_not_numeric;
        case number_reading::not_finite:
            return grid_messages::value_not_finite;
        case number_reading::beyond_single:
            return grid_messages::value_beyond_single;
    }
    return nullptr;
}

outcome refuse_data(value_grid& values, field_scanner& file, const std::string& message) {
    // The grid's values are given up before the refusal is returned, so a caller must not use them
    // afterwards.
    values.release();
    file.close();
    return outcome::refused(message, display_after::emptied);
}

namespace {
constexpr std::size_t default_block_bytes = std::size_t{1} << 20;
// Below this many blocks the threads cost more than they save.
constexpr std::uintmax_t fewest_blocks = 4;
}  // namespace

int data_reading_threads(const grid_read_options& options, std::uintmax_t bytes) {
    if (bytes == 0 || options.threads == 1) return 1;
    // The size test applies only with the default block size: 3 MiB then gets one pass, 4 MiB may
    // get threads. A block size set in the options lifts the test, so even a tiny file can be read
    // on threads.
    if (options.block_bytes == 0 && bytes < fewest_blocks * default_block_bytes) return 1;
    if (options.threads > 1) return options.threads;
    return machine_threads();
}

std::size_t data_block_bytes(const grid_read_options& options) {
    // Zero stands for the default of 1 MiB.
    return options.block_bytes ? options.block_bytes : default_block_bytes;
}

}  // namespace velmora
