/*
 * Reads an ESRI ASCII grid in two separate steps, each opening the file anew. The header step
 * collects keywords in whatever order they stand, checks them through a tally and turns the outer
 * corner into cell centres. The data step relies on what the first left in the header: the file
 * name, the grid size and last_header_line, which tells it how many lines to skip. It then hands
 * the rest to read_data_part and stores the extremes it returns.
 */
#include "grids/esri_reading.h"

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

// One past the last keyword, and also the index of the zero weight.
constexpr int no_keyword = 6;
// Each keyword adds its own decimal digit to the tally, so a tally of 11111
// (or 111111 with NODATA_value) means every keyword stood exactly once.
constexpr std::array<long, 7> keyword_weight = {1, 10, 100, 1000, 10000, 100000, 0};
// A repeated keyword cannot make up for a missing one: ncols twice without nrows gives 11102. With
// at most seven lines read no digit can carry into the next.
constexpr long required_tally = 11111;
constexpr long full_tally = 111111;
constexpr int max_header_lines = 7;

int keyword_of(std::string_view field) {
    for (int k = 0; k < no_keyword; ++k)
        if (same_ignoring_case(field, grid_keywords[k])) return k;
    return no_keyword;
}

}  // namespace

// Fields are stored as their lines are read, so after a refusal the header may be partly filled.
outcome read_esri_header(const std::string& path, grid_header& header) {
    field_scanner file;
    if (!file.open(path)) return outcome::refused(file.error_text());
    file.skip_byte_order_mark();
    header.file_name = path;
    header.tag = "DSAA";

    int lines = 0;
    long tally = 0;
    header_line line;
    while (lines < max_header_lines) {
        field_scanner::token t = read_header_line(file, line);
        if (t == field_scanner::token::read_error) return outcome::refused(file.error_text());
        if (t == field_scanner::token::end_of_file) break;
        ++lines;
        // The first five lines must hold two fields each. Later ones may already be data of any
        // width, so they are faulted only when they open with a keyword.
        if (line.count != 2 && lines <= 5)
            return outcome::refused(std::string(text::esri_header_line) + " " +
                                    std::to_string(lines) + "!");
        int keyword = keyword_of(line.first);
        if (line.count != 2 && keyword != no_keyword)
            return outcome::refused(text::esri_keyword_alone);
        // An unknown first field adds nothing to the tally; a data line read here is simply passed
        // over.
        if (keyword == no_keyword) continue;

        double number = 0;
        // The result is not judged yet, because the message for a bad number depends on the
        // keyword.
        bool numeric = read_double(line.second, number);
        switch (keyword) {
            case 0:
                if (!numeric) return outcome::refused(text::esri_ncols);
                if (!whole_count(number, header.ncols))
                    return outcome::refused(text::size_out_of_range);
                break;
            case 1:
                if (!numeric) return outcome::refused(text::esri_number);
                if (!whole_count(number, header.nrows))
                    return outcome::refused(text::size_out_of_range);
                break;
            case 2:
                if (!numeric) return outcome::refused(text::esri_number);
                header.xmin = number;
                break;
            case 3:
                if (!numeric) return outcome::refused(text::esri_number);
                header.ymin = number;
                break;
            case 4:
                if (!numeric) return outcome::refused(text::esri_number);
                header.dx = number;
                // The format has one cell size, which serves both directions.
                header.dy = number;
                break;
            case 5:
                if (!numeric) return outcome::refused(text::esri_nodata);
                header.nodata = number;
                break;
        }
        tally += keyword_weight[keyword];
    }
    if (tally != required_tally && tally != full_tally)
        return outcome::refused(text::esri_header_lines);

    // Faults the format leaves open; each would otherwise lead to an empty or
    // absurd grid.
    if (header.ncols < 1 || header.nrows < 1) return outcome::refused(text::esri_size_below_one);
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(header.dx > 0)) return outcome::refused(text::esri_cell_size);
    // Widened before multiplying: 50000 x 50000 is 2500000000, above the 32-bit limit of
    // 2147483647, and must be seen as such.
    if (static_cast<std::int64_t>(header.ncols) * header.nrows >
        std::numeric_limits<std::int32_t>::max())
        return outcome::refused(text::too_many_cells);

    // The file gives the outer lower-left corner; the grid keeps cell centres.
    header.xmax = header.ncols * header.dx + header.xmin - header.dx * 0.5;
    // Both maxima are taken from the outer corner, so they must come before the minima are shifted
    // below. With nrows 3, cellsize 10 and yllcorner 200, ymax is 225 and ymin becomes 205, two
    // cells apart.
    header.ymax = header.nrows * header.dy + header.ymin - header.dy * 0.5;
    header.xmin = header.xmin + header.dx * 0.5;
    header.ymin = header.ymin + header.dy * 0.5;

    // Counted from 0, so 4 stands for five header lines and 5 for six.
    header.last_header_line = 4;
    if (tally == full_tally)
        header.last_header_line = 5;
    else
        header.nodata = default_nodata;
    return {};
}

// Needs a header filled by read_esri_header. The extremes are stored only on success, so a refusal
// leaves those in the header as they were.
outcome read_esri_data(progress_sink& progress, grid_header& header, value_grid& values,
                       const std::string& display_name, const grid_read_options& options) {
    const std::string status = "Read: " + display_name;
    progress.show_progress(status, 0, true);

    field_scanner file;
    auto fail = [&](const std::string& message) { return refuse_data(values, file, message); };
    if (!file.open(header.file_name)) return fail(file.error_text());
    // If the lines run out early the loop just ends; the missing values are then refused by the
    // count.
    for (int i = 0; i <= header.last_header_line; ++i)
        if (!skip_line(file)) break;

    // The offset is taken after the header lines are skipped, so it marks the first data byte. The
    // empty rules leave the refusal of separator-only lines off.
    const data_part part{header.file_name,
                         file.position(),
                         header.nrows,
                         header.ncols,
                         expected_value_count(header),
                         true,
                         {}};
    const data_part_outcome read = read_data_part(progress, status, file, part, values, options);
    if (!read.refusal.empty()) return fail(read.refusal);
    header.zmax = read.zmax;
    header.zmin = read.zmin;
    progress.show_progress("", 0, true);
    return {};
}

}  // namespace velmora
