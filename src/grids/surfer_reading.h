#pragma once
#include <string>

#include "grids/field_scanner.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_read_options.h"
#include "platform/outcome.h"

namespace velmora {

// Reads and checks the five header lines of a Surfer ASCII grid ("DSAA").
// All header numbers pass through single precision. On success file is left
// open after line 5 for read_surfer_data. Counts or Z limits that are no
// numbers are said and keep what they held; the reading goes on.
outcome read_surfer_header(const std::string& path, grid_header& header, field_scanner& file);

// Reads the values after the header into values, which must be sized
// nrows x ncols, bottom row first; sets nodata to the Surfer blank. Closes
// the file. A refusal releases values and empties the display after its
// message.
outcome read_surfer_data(progress_sink& progress, grid_header& header, value_grid& values,
                         field_scanner& file, const std::string& display_name,
                         const grid_read_options& options = {});

}  // namespace velmora
