#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_output.h"
#include "grids/grid_row_source.h"
#include "platform/outcome.h"

namespace velmora {

// How the ESRI and Surfer layouts write their cells: each cell followed by a
// TAB, each row ended by CR LF.
struct text_row_layout {
    bool top_row_first = false;  // ESRI starts with the northern row, Surfer with the southern
    int value_decimals = 1;
    // Empty cells (values of -1, codes of empty_marker) written as empty_cell,
    // which brings its own separator, instead of as a number.
    bool empty_apart = false;
    std::string empty_cell;
};

// The threads formatting the rows of a source whose rows are at hand, in
// blocks of about block_cells cells; the bytes are those of one thread.
struct text_row_threads {
    int threads = 1;  // 0: the machine's, or one for a small grid
    int block_cells = 1 << 16;
};

// What a layout answers for write_text_rows's answer: a row not had stops
// the writing, its source having said why.
inline outcome written_rows(bool written) { return written ? outcome{} : outcome::stopped(); }

// Writes the nrows x ncols cells of rows after the header lines, or has a
// source that places its own text (grid_row_source::place_text) put them
// into the temporary when the output has one. Codes show status with the
// gauge of each row written (for more than one row). False when a row could
// not be had (the source has shown why); faults of the output itself are
// left in out.failed().
[[nodiscard]] bool write_text_rows(progress_sink& progress, grid_output& out,
                                   const grid_header& header, grid_row_source& rows,
                                   const text_row_layout& layout, const std::string& status,
                                   const text_row_threads& threads);

// Text grown piece by piece (about a megabyte each), so that a band's text,
// as large as its cells, is never copied or held twice while it grows.
class piece_text {
  public:
    void append(std::string_view text);
    std::uint64_t size() const { return size_; }
    const std::vector<std::string>& pieces() const { return pieces_; }

  private:
    std::vector<std::string> pieces_;
    std::uint64_t size_ = 0;
};

// The text of a band of a grid's rows (its codes when ready, else its
// values) as write_text_rows writes those rows, appended to text: in the
// layout's order (the band's last row first when the top row comes first),
// formatted on `threads` threads with the bytes of one. Throws
// std::bad_alloc.
void append_band_text(piece_text& text, const coded_grid& band, const text_row_layout& layout,
                      int threads);

}  // namespace velmora
