/*
 * Formats grid rows as text, either into an output or into pieces kept in memory. write_text_rows
 * lets a source place its own text, formats on several threads, or goes row by row;
 * append_band_text gathers a band in a piece_text. Apart from a source's own text, these paths
 * share the same two cell writers, so the bytes do not depend on the path taken. With several
 * threads, the workers only format, and finished rows are handed on in order.
 */
#include "grids/text_grid_rows.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <thread>

#include "grids/cell_text.h"
#include "grids/markers.h"
#include "grids/ordered_row_text.h"
#include "platform/machine_threads.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

// Below this many cells the threads would cost more than they save.
constexpr long long parallel_cells = 1 << 18;

// Rows not at hand force one thread whatever was asked; after that an explicit count wins over the
// grid's size. With 0, 500 x 500 = 250000 cells stay on one thread, while 512 x 512 = 262144 reach
// the threshold and use the machine's.
int writing_threads(const grid_header& header, const grid_row_source& rows, int threads) {
    if (!rows.rows_at_hand()) return 1;
    if (threads > 0) return threads;
    if (static_cast<long long>(header.nrows) * header.ncols < parallel_cells) return 1;
    return machine_threads();
}

// Text is a grid_output or a row_text.
template <class Text>
void write_value_cells(Text& text, const float* cells, int ncols, const text_row_layout& layout) {
    const bool apart = layout.empty_apart;
    const std::string_view empty_cell = layout.empty_cell;
    const int decimals = layout.value_decimals;
    for (int c = 0; c < ncols; ++c) {
        if (apart && is_empty_value(cells[c])) {
            text.write(empty_cell);
            continue;
        }
        // The number and its TAB must fit in min_room bytes. The new end is passed to done, so
        // each room needs its done before the next write.
        char* p = text.room(grid_output::min_room);
        p = write_decimals(p, cells[c], decimals);
        *p++ = '\t';
        text.done(p);
    }
    text.write("\r\n");
}

template <class Text>
void write_code_cells(Text& text, const std::int32_t* cells, int ncols,
                      const text_row_layout& layout) {
    const bool apart = layout.empty_apart;
    const std::string_view empty_cell = layout.empty_cell;
    for (int c = 0; c < ncols; ++c) {
        if (apart && cells[c] == static_cast<std::int32_t>(empty_marker)) {
            text.write(empty_cell);
            continue;
        }
        char* p = text.room(grid_output::min_room);
        p = write_code(p, cells[c]);
        *p++ = '\t';
        text.done(p);
    }
    text.write("\r\n");
}

}  // namespace

[[nodiscard]] bool write_text_rows(progress_sink& progress, grid_output& out,
                                   const grid_header& header, grid_row_source& rows,
                                   const text_row_layout& layout, const std::string& status,
                                   const text_row_threads& how) {
    const int nrows = header.nrows;
    const int ncols = header.ncols;
    const bool codes = rows.in_codes();
    // The grid row written i-th.
    auto row_at = [&](int i) { return layout.top_row_first ? nrows - 1 - i : i; };
    auto show_row = [&](int r) {
        if (codes && nrows > 1)
            progress.show_progress(status, rounded_row_position(r, nrows), true);
    };

    // A source's own text needs a temporary to go into; without one, the rows are formatted below
    // like those of other sources.
    if (rows.places_own_text() && !out.temporary_path().empty())
        return rows.place_text(out, layout);

    const int threads = writing_threads(header, rows, how.threads);
    if (threads > 1) {
        // Rows at hand never fail: the threads format, this thread writes.
        if (out.failed()) return true;
        auto format = [&](int i, row_text& text) {
            const int r = row_at(i);
            if (codes)
                write_code_cells(text, rows.code_row(r), ncols, layout);
            else
                write_value_cells(text, rows.value_row(r), ncols, layout);
        };
        auto take = [&](int i, std::string_view text) {
            out.write(text);
            show_row(row_at(i));
            return !out.failed();
        };
        // With 65536 cells per block, 1000 columns give 65 rows. A row wider than a block still
        // makes a block of 1, and the inner max avoids dividing by zero columns.
        const int rows_per_block = std::max(1, how.block_cells / std::max(ncols, 1));
        take_rows_in_order(nrows, rows_per_block, threads, format, take);
        return true;
    }

    // An output fault ends the loop but still answers true; only a null row answers false, which
    // written_rows turns into stopped.
    for (int i = 0; i < nrows && !out.failed(); ++i) {
        const int r = row_at(i);
        if (codes) {
            const std::int32_t* cells = rows.code_row(r);
            if (!cells) return false;
            write_code_cells(out, cells, ncols, layout);
        } else {
            const float* cells = rows.value_row(r);
            if (!cells) return false;
            write_value_cells(out, cells, ncols, layout);
        }
        show_row(r);
    }
    return true;
}

void piece_text::append(std::string_view text) {
    constexpr std::size_t piece_bytes = std::size_t{1} << 20;
    // Text goes whole into one piece and never outgrows its reserve, so text already held is not
    // copied. If the last piece has a capacity of 1048576 and holds 1048000 bytes, a row of 1000
    // starts a new one.
    if (pieces_.empty() || pieces_.back().size() + text.size() > pieces_.back().capacity()) {
        pieces_.emplace_back();
        // A row longer than the usual piece gets a piece of its own length.
        pieces_.back().reserve(std::max(piece_bytes, text.size()));
    }
    pieces_.back().append(text);
    // Counted last, so if memory runs out above, size_ still matches the bytes held.
    size_ += text.size();
}

void append_band_text(piece_text& text, const coded_grid& band, const text_row_layout& layout,
                      int threads) {
    const bool codes = band.ready;
    const int nrows = codes ? band.codes.rows() : band.values.rows();
    const int ncols = codes ? band.codes.cols() : band.values.cols();
    auto format = [&](int i, row_text& row) {
        // With 4 rows and the top row first, i = 0 takes row 3 of the band.
        const int r = layout.top_row_first ? nrows - 1 - i : i;
        if (codes)
            write_code_cells(row, band.codes.row(r), ncols, layout);
        else
            write_value_cells(row, band.values.row(r), ncols, layout);
    };
    // Rows arrive in the order they are to be written, so the index is not needed.
    auto take = [&](int, std::string_view row) {
        text.append(row);
        return true;
    };
    const int rows_per_block = std::max(1, text_row_threads{}.block_cells / std::max(ncols, 1));
    // A count of 0 means one thread here, not the machine's choice as in write_text_rows.
    take_rows_in_order(nrows, rows_per_block, std::max(threads, 1), format, take);
}

}  // namespace velmora
