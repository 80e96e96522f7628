#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/outcome.h"

namespace velmora {

// Where the rows of an ESRI or Surfer text grid stand in the file, so that a
// process that needs only some rows reads only their bytes
// (read_grid_window). The reader takes the values as a stream of fields,
// whatever the lines (a row may be broken across lines, or several rows
// stand on one), so a row starts where the field after the last value of
// the row before ends: each row's entry is the byte right after that value
// (the data part's first byte for the first row), from which a read goes on
// exactly as a pass from the start of the file would.
//
// A file of many gigabytes is indexed by several processes together: each
// counts the fields that start in its share of the bytes
// (count_text_fields), learns from the counts of the shares before its own
// which value its share starts with, and finds the ends of the rows' last
// values in its share (find_row_ends); the ends of every share make the
// index (text_row_index::of_ends). index_text_rows does all of it in one
// process.

// A text grid's data part: from the byte after the header lines to the
// file's end.
struct text_data_part {
    std::string path;
    std::uintmax_t begin = 0;  // the first byte after the header
    std::uintmax_t end = 0;    // the file's size
    std::int32_t nrows = 0;
    std::int32_t ncols = 0;
    bool top_row_first = false;  // ESRI: the file's first row is the grid's top one
};

// The data part of the text grid at path, its header read as read_grid reads
// it. False in `text` (and no refusal) for a raster GDAL reads; a header
// read_grid refuses is refused with its messages.
outcome find_text_data_part(const std::string& path, text_data_part& part, bool& text);

// The fields that start in a share [from, to) of the data part's bytes,
// block by block; a field that begins before `from` belongs to the share
// before.
struct field_counts {
    std::uintmax_t from = 0;
    std::uintmax_t to = 0;
    std::size_t block_bytes = 1;
    std::vector<std::int64_t> blocks;
    std::int64_t total() const;
};

// Counts the fields of bytes [from, to) on `threads` threads in blocks of
// block_bytes. A refusal names the file and the system's description.
outcome count_text_fields(const text_data_part& part, std::uintmax_t from, std::uintmax_t to,
                          int threads, field_counts& counts,
                          std::size_t block_bytes = std::size_t{1} << 20);

// The row ends of the fields of the share counted, the first of them being
// value first_value of the file: for each value that is the last of a row in
// the file's order (but the last row's), the line of the row after it (0 the
// file's first row) and the byte right after that value, appended to `ends`
// in the order of the file.
using row_end = std::pair<std::int32_t, std::uint64_t>;
outcome find_row_ends(const text_data_part& part, const field_counts& counts,
                      std::int64_t first_value, int threads, std::vector<row_end>& ends);

struct text_row_index {
    static constexpr std::uint64_t absent = UINT64_MAX;
    std::string path;
    std::uintmax_t file_size = 0;  // the file indexed: another size, and the index is not used
    std::int64_t values = 0;       // fields in the data part
    // Per line of the file (a row of the grid, in the file's order): where
    // its first value's read starts; absent when the file ends before it.
    std::vector<std::uint64_t> row_starts;

    // The index of a data part from every share's row ends and the count of
    // all its fields.
    static text_row_index of_ends(const text_data_part& part, const std::vector<row_end>& ends,
                                  std::int64_t values);
    // The value count the header declares.
    [[nodiscard]] bool complete(const text_data_part& part) const {
        return values >= static_cast<std::int64_t>(part.nrows) * part.ncols;
    }
};

// The whole index in one process, on `threads` threads.
outcome index_text_rows(const text_data_part& part, int threads, text_row_index& index,
                        std::size_t block_bytes = std::size_t{1} << 20);

}  // namespace velmora
