#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "grids/data_block_parsing.h"
#include "grids/grid.h"
#include "platform/progress_sink.h"

namespace velmora {

// Where the values of a text grid's data part go and what it must hold.
struct data_part {
    std::string path;
    std::uintmax_t offset = 0;  // the byte where the data part starts
    int nrows = 0;
    int ncols = 0;
    std::int64_t expected = 0;   // values the part must hold
    bool top_row_first = false;  // ESRI: the first value goes to the top row
    data_block_rules rules;
    // The byte after the part's last (the file's end when beyond it): a band
    // of rows read from the middle of a file (text_row_index).
    std::uintmax_t end = UINTMAX_MAX;
    // The part starts right after a value on the same line (a row of the
    // middle of a file), as a pass from the file's start would stand there.
    bool after_value = false;
};

struct data_part_outcome {
    std::string refusal;  // empty when every value was read
    float zmin = 1E10f;
    float zmax = -1E9f;
};

// Reads the data part on `threads` threads, each taking the next block of
// block_bytes bytes from the file, and places the values in the grid as one
// pass through the file would: the same values, the same first refusal.
// Memory beyond the grid: one block of text and its values per thread.
// Progress goes to `progress` from the calling thread only.
data_part_outcome read_data_part_in_parallel(progress_sink& progress, const std::string& status,
                                             const data_part& part, value_grid& values, int threads,
                                             std::size_t block_bytes);

}  // namespace velmora
