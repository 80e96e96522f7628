/*
 * Feeds one fuzz input to read_grid and aborts as soon as the outcome contradicts itself. The
 * input goes to a scratch file, a one-pass reading gives the reference answer, and that answer
 * decides which checks follow: the grid's shape and values after a success, the message and the
 * released grid after a failure. Text grids are then read a second time by blocks and compared
 * with the reference.
 */
#include "grid_read_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/markers.h"
#include "platform/scripted_platform.h"
#include "scratch_file.h"

namespace velmora::fuzzing {
namespace {

// Takes the rule that should have held, not the fault; the abort makes the fuzzer report the input
// as a crash.
[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "velmora fuzz: read_grid broke its promise: %s\n", promise);
    std::abort();
}

void check_success(const scripted_platform& ui, const value_grid& values, const grid_header& header,
                   int format) {
    if (header.ncols < 1 || header.nrows < 1) broken("a grid of at least one cell");
    if (values.rows() != header.nrows || values.cols() != header.ncols)
        broken("a grid of the header's size");
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values.data()[i])) broken("finite values only");
    if (header.tag != "DSAA") broken("the tag DSAA");
    // Written as negated comparisons so that a NaN size fails too.
    if (!(header.dx > 0) || !(header.dy > 0)) broken("cells of positive size");
    if (format == surfer_format && header.nodata != surfer_blank) broken("Surfer blank as nodata");
    if (!ui.status_text().empty() || ui.gauge() != 0) broken("an empty progress display");
}

// The text grids read by small blocks on several threads must give what the
// one pass gave: the same answer, messages and value bits.
void check_split_reading(const std::string& path, const std::string& file_name, bool ok,
                         const scripted_platform& ui, const value_grid& values, std::size_t size) {
    scripted_platform split_ui;
    value_grid split_values;
    grid_header split_header;
    // The second option runs from 1 to 13 with the input's size, so inputs are cut in different
    // places: 27 bytes give 1 + 27 % 13 = 2.
    const grid_read_options split{3, 1 + size % 13};
    const bool split_ok = show_outcome(
        split_ui, read_grid(split_ui, split_values, split_header, file_name, path, split));
    if (split_ok != ok) broken("the same answer read by blocks");
    if (split_ui.message_texts() != ui.message_texts()) broken("the same messages read by blocks");
    // Sizes are compared first, so memcmp never runs past the shorter grid; comparing bits also
    // tells -0 from 0.
    if (ok && (split_values.size() != values.size() ||
               std::memcmp(split_values.data(), values.data(), values.size() * sizeof(float)) != 0))
        broken("the same values read by blocks");
}

}  // namespace

void read_grid_and_check(const std::string& file_name, const std::uint8_t* data, std::size_t size) {
    // One scratch file for the process: each target reads one kind of name.
    static const scratch_file file(file_name);
    file.write(data, size);

    scripted_platform ui;
    value_grid values;
    grid_header header;
    const grid_read_options one_pass{1, 0};
    bool ok = show_outcome(ui, read_grid(ui, values, header, file_name, file.path(), one_pass));
    if (ok) {
        check_success(ui, values, header, grid_format_of(file_name));
    } else {
        if (ui.message_texts().empty()) broken("a failure shown in a message box");
        // Up to four values may remain after a failure; a fifth aborts.
        if (values.size() > 4) broken("the grid released after a failure");
    }
    if (grid_format_of(file_name) != geotiff_format)
        check_split_reading(file.path(), file_name, ok, ui, values, size);
}

}  // namespace velmora::fuzzing
