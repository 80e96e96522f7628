#pragma once
#include <cstdint>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// Classifies every cell of prepared source codes (-1 none, 0..360 a source;
// at least nrows x ncols cells) into border_map, sized nrows x ncols:
//   outside_mark  - the outermost rows and columns, and cells without a source;
//   interior_mark - a source whose four row and column neighbours all hold
//                   codes above 0 (a code of 0, north, counts as no source);
//   border_mark   - any other source.
// With write_back, every cell whose mark is not border_mark gets outside_mark
// as its code, so only border sources remain. Progress: "Search limits Nb
// line: r / nrows" after each inner row and, with write_back, "Write Nb line:
// r / nrows" after each row, all at position 0, shown from the calling
// thread once each pass is done; the display is not ended. The rows are
// taken on `threads` threads (0: the machine's, or one for a small grid);
// the result is the same.
// Throws std::bad_alloc when the map cannot be allocated.
void find_source_border(code_grid& codes, code_grid& border_map, const grid_header& header,
                        std::int32_t interior_mark, std::int32_t border_mark,
                        std::int32_t outside_mark, bool write_back, progress_sink& progress,
                        int threads = 0);

}  // namespace velmora
