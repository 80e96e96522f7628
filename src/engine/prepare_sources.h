#pragma once
#include <cstdint>
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// Turns the source values (nrows x ncols cells of grid.values) into one code
// per cell in grid.codes, sized exactly nrows x ncols:
//   value < 0          -> -1, no source;
//   0 <= value <= 360  -> a source: with angle_mode 2 the value rounded to
//                         whole degrees (ties to even), otherwise fill_value.
// On success the header gets zmin 0 and zmax 360, the values are released to
// a stub and ready becomes true.
// Any other value (above 360, such as a Surfer blank, or not a number)
// refuses the whole grid: values and codes are released, and the refusal is
// a critical message titled "Value of the value are > 360° in file: " +
// display_name (empty text), the progress display ended after it; ready and
// the header are untouched.
// The rows are taken on `threads` threads (0: the machine's, or one for a
// small grid); the result is the same.
// Throws std::bad_alloc when the codes cannot be allocated.
outcome prepare_sources(coded_grid& grid, grid_header& header, const std::string& display_name,
                        std::int32_t fill_value, std::int32_t angle_mode, progress_sink& progress,
                        int threads = 0);

}  // namespace velmora
