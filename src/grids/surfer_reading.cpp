/*
 * Reads a Surfer ASCII grid in two steps that share one scanner. read_surfer_header checks the
 * five header lines in order and gathers remarks and refusals in one outcome; read_surfer_data
 * then takes the scanner's position as the start of the values and hands them to read_data_part.
 * The second step relies on the file name and counts that the first left in the header, so it must
 * follow it with the same scanner.
 */
#include "grids/surfer_reading.h"

#include <cstdint>
#include <limits>

#include "grids/data_part_reading.h"
#include "grids/data_reading.h"
#include "grids/grid_messages.h"
#include "grids/header_line.h"
#include "grids/markers.h"
#include "grids/number_parsing.h"
#include "grids/whole_count.h"
#include "platform/ascii_case.h"

namespace velmora {
namespace {

namespace text = grid_messages;

// One header line with its fields; a refusal when the file ends or cannot be
// read.
outcome next_line(field_scanner& file, header_line& line) {
    // Only reading faults are judged here; the number of fields is left to the caller, which
    // checks line.count.
    switch (read_header_line(file, line)) {
        case field_scanner::token::read_error:
            return outcome::refused(file.error_text());
        case field_scanner::token::end_of_file:
            return outcome::refused(text::surfer_header_ends);
        default:
            return {};
    }
}

// Both fields as single-precision numbers: number, not_numeric (either is no
// number) or beyond_single.
number_reading read_pair(const header_line& line, float& a, float& b) {
    float first = 0, second = 0;
    number_reading ra = read_single(line.first, first);
    number_reading rb = read_single(line.second, second);
    // A field beyond single precision outweighs one that is no number: "abc 1e50" gives
    // beyond_single, not not_numeric.
    if (ra == number_reading::beyond_single || rb == number_reading::beyond_single)
        return number_reading::beyond_single;
    if (ra != number_reading::number || rb != number_reading::number)
        return number_reading::not_numeric;
    // Set only when both fields are numbers, so a caller never gets half a pair.
    a = first;
    b = second;
    return number_reading::number;
}

}  // namespace

outcome read_surfer_header(const std::string& path, grid_header& header, field_scanner& file) {
    if (!file.open(path)) return outcome::refused(file.error_text());
    header.file_name = path;
    header_line line;
    // Two faults are said and the reading goes on: the numbers keep what
    // they held.
    outcome said;
    auto refuse = [&said](const std::string& message) {
        return said.then(outcome::refused(message));
    };
    auto next = [&]() {
        outcome read = next_line(file, line);
        if (!read.ok()) said.then(std::move(read));
        return said.ok();
    };

    if (!next()) return said;
    if (line.count != 1) return refuse(text::surfer_first_line);
    // Compared and kept in capitals, so "dsaa" is accepted and stored as "DSAA".
    const std::string tag = upper_case(line.first);
    if (tag != "DSAA") return refuse(text::surfer_tag);
    header.tag = tag;

    float a = 0, b = 0;
    if (!next()) return said;
    if (line.count != 2) return refuse(text::surfer_second_line);
    switch (read_pair(line, a, b)) {
        case number_reading::number:
            if (!whole_count(a, header.ncols) || !whole_count(b, header.nrows))
                return refuse(text::size_out_of_range);
            break;
        case number_reading::beyond_single:
            return refuse(text::size_out_of_range);
        default:  // said, and the counts keep what they held
            said.note(text::surfer_size);
            break;
    }

    if (!next()) return said;
    if (line.count != 2) return refuse(text::surfer_third_line);
    // Unlike the counts and the Z limits, X limits that are no numbers end the reading, as the
    // grid cannot be placed without them; the Y limits below are treated alike.
    switch (read_pair(line, a, b)) {
        case number_reading::number:
            header.xmin = a;
            header.xmax = b;
            break;
        case number_reading::beyond_single:
            return refuse(text::header_beyond_single);
        default:
            return refuse(text::surfer_x_limits);
    }

    if (!next()) return said;
    if (line.count != 2) return refuse(text::surfer_fourth_line);
    switch (read_pair(line, a, b)) {
        case number_reading::number:
            header.ymin = a;
            header.ymax = b;
            break;
        case number_reading::beyond_single:
            return refuse(text::header_beyond_single);
        default:
            return refuse(text::surfer_y_limits);
    }

    if (!next()) return said;
    if (line.count != 2) return refuse(text::surfer_fifth_line);
    switch (read_pair(line, a, b)) {
        case number_reading::number:
            header.zmin = a;
            header.zmax = b;
            break;
        case number_reading::beyond_single:
            return refuse(text::header_beyond_single);
        default:  // said, and the limits keep what they held
            said.note(text::surfer_z_limits);
            break;
    }

    // This also covers counts kept after a second line without numbers. The spacing below divides
    // by the count less one, so a count of 1 would divide by zero.
    if (header.ncols < 2 || header.nrows < 2) return refuse(text::surfer_too_small);
    // X and Y must grow, or the spacing would be zero or negative; equal Z limits pass, as in a
    // flat grid.
    if (header.xmax <= header.xmin || header.ymax <= header.ymin || header.zmax < header.zmin)
        return refuse(text::surfer_limits);
    // Multiplied in 64 bits: 50000 x 50000 = 2500000000 would overflow a 32-bit int, and is
    // refused here for exceeding 2147483647.
    if (static_cast<std::int64_t>(header.ncols) * header.nrows >
        std::numeric_limits<std::int32_t>::max())
        return refuse(text::too_many_cells);

    // The limits are the centres of the outer columns and rows, so n columns span n - 1 steps: 0
    // to 100 with 101 columns gives dx = 1.
    header.dx = (header.xmax - header.xmin) / (header.ncols - 1);
    header.dy = (header.ymax - header.ymin) / (header.nrows - 1);
    return said;
}

outcome read_surfer_data(progress_sink& progress, grid_header& header, value_grid& values,
                         field_scanner& file, const std::string& display_name,
                         const grid_read_options& options) {
    header.nodata = surfer_blank;
    const std::string status = "Read: " + display_name;
    progress.show_progress(status, 0, true);

    auto fail = [&](const std::string& message) { return refuse_data(values, file, message); };

    const data_part part{header.file_name,
                         file.position(),
                         header.nrows,
                         header.ncols,
                         expected_value_count(header),
                         false,
                         {true}};
    const data_part_outcome read = read_data_part(progress, status, file, part, values, options);
    if (!read.refusal.empty()) return fail(read.refusal);
    // Empties the display once the values are in; a refusal has already returned through
    // refuse_data.
    progress.show_progress("", 0, true);
    return {};
}

}  // namespace velmora
