#pragma once
#include <cstdint>
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/text_row_index.h"
#include "platform/outcome.h"

namespace velmora {

// Reads rows first_row .. last_row of a grid file (row 0 the southern row)
// into values, sized (last_row - first_row + 1) x ncols, values row i
// holding grid row first_row + i: what a process needs that holds only a
// band of a grid too large for its memory.
//
// The header is read and checked as read_grid reads it (the same format
// rules, checks and messages, and the coordinate system beside it); the
// header is the whole grid's, zmin and zmax those of the rows read (ESRI). The rows that stand
// before the window in the file are passed over field by field without being converted; the
// window's values are checked as read_grid checks them, and reading stops
// after them, except when the window holds the file's last row: then the
// rest of the file must be empty, as read_grid requires. The windows of all
// the rows together so refuse every file read_grid refuses. An empty window
// (last_row < first_row) reads the header only. A window beyond the grid's
// rows is refused with grid_messages::window_outside.
//
// A GeoTIFF (or another raster read_grid reads through GDAL) is read by
// read_gdal_window: only the blocks that hold the rows are decoded.
//
// A refusal releases the values and says why as read_grid's refusals do.
//
// With the text grid's row index (text_row_index, of the file as it is now:
// an index of another size is not used) the read starts at the window's
// first row and ends after its last, the window's bytes parsed on `threads`
// threads as read_grid parses a whole file: the same values and refusals
// for every window. A window whose first row the index found no values for
// is refused as a file cut short is.
struct window_reading {
    const text_row_index* index = nullptr;
    int threads = 1;
};

outcome read_grid_window(progress_sink& progress, value_grid& values, grid_header& header,
                         const std::string& display_name, const std::string& path,
                         std::int32_t first_row, std::int32_t last_row,
                         const window_reading& how = {});

}  // namespace velmora
