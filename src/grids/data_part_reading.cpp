/*
 * Fills the value grid from the data part of a text grid, choosing between one pass through the
 * open scanner and a parallel reading. The one-pass loop takes tokens until the end of the file or
 * the first refusal, placing values by row and column and tracking the extremes. Both ways hand
 * back the same kind of outcome, whose refusal text tells success from failure.
 */
#include "grids/data_part_reading.h"

#include <algorithm>
#include <cstdint>

#include "grids/data_reading.h"
#include "grids/grid_messages.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

namespace text = grid_messages;

// One pass: the values fill a row, then the next one (down from the top row
// for ESRI, up from the bottom row for Surfer); the last value of the last
// row moves nowhere.
data_part_outcome read_in_one_pass(progress_sink& progress, const std::string& status,
                                   field_scanner& file, const data_part& part, value_grid& values) {
    data_part_outcome read;
    // Row 0 is the bottom row, so a file with its top row first is stored downwards: with nrows 3
    // the rows are filled as 2, 1, 0.
    const int step = part.top_row_first ? -1 : 1;
    const int last_row = part.top_row_first ? 0 : part.nrows - 1;
    std::int64_t count = 0;
    int fields_on_line = 0;
    int row = part.top_row_first ? part.nrows - 1 : 0;
    int col = 0;
    float* cells = values.row(row);
    for (;;) {
        field_scanner::token t = file.next();
        if (t == field_scanner::token::line_end) {
            // A line is judged when its end arrives. A blank line passes, since it had no text.
            if (part.rules.refuse_separator_lines && fields_on_line == 0 && file.line_had_text()) {
                read.refusal = text::invalid_number;
                return read;
            }
            fields_on_line = 0;
            continue;
        }
        if (t == field_scanner::token::end_of_file) break;
        if (t == field_scanner::token::read_error) {
            read.refusal = file.error_text();
            return read;
        }

        ++fields_on_line;
        float v = 0;
        if (const char* refusal = read_data_value(file, v)) {
            read.refusal = refusal;
            return read;
        }
        // Counted before the store below, which guards the array: after the last cell col stands
        // at ncols, and one more value would land outside the row. This holds as long as expected
        // is nrows x ncols.
        if (++count > part.expected) {
            read.refusal = text::too_many_points;
            return read;
        }
        cells[col] = v;
        if (v > read.zmax) read.zmax = v;
        if (v < read.zmin) read.zmin = v;
        // The move happens right after a row's last value, wherever the line ends stand, so a row
        // of the grid may span several lines of the file.
        if (col + 1 == part.ncols && row != last_row) {
            row += step;
            col = 0;
            cells = values.row(row);
            progress.show_progress(status, rounded_row_position(row, part.nrows), true);
        } else {
            ++col;
        }
    }
    // Too many values were refused in the loop, so a difference here means too few.
    if (count != part.expected) read.refusal = text::wrong_point_count;
    return read;
}

}  // namespace

data_part_outcome read_data_part(progress_sink& progress, const std::string& status,
                                 field_scanner& file, const data_part& part, value_grid& values,
                                 const grid_read_options& options) {
    // The smaller of offset and file size is subtracted, so the bytes left come to 0, not below
    // it, when the offset lies past the size. With 0 bytes the one-pass way is taken.
    const int threads =
        data_reading_threads(options, file.file_size() - std::min(part.offset, file.file_size()));
    if (threads > 1) {
        // The parallel reading gets no scanner; it works from part, so the file is closed first.
        file.close();
        return read_data_part_in_parallel(progress, status, part, values, threads,
                                          data_block_bytes(options));
    }
    data_part_outcome read = read_in_one_pass(progress, status, file, part, values);
    file.close();
    return read;
}

}  // namespace velmora
