#pragma once
#include <string>

#include "grids/field_scanner.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_read_options.h"
#include "platform/platform.h"

namespace velmora {

// Reads and checks the five header lines of a Surfer ASCII grid ("DSAA").
// All header numbers pass through single precision. On success (0) file is
// left open after line 5 for read_surfer_data; on failure (1) the message has
// been shown.
int read_surfer_header(platform& ui, const std::string& path, grid_header& header,
                       field_scanner& file);

// Reads the values after the header into values, which must be sized
// nrows x ncols, bottom row first; sets nodata to the Surfer blank. Closes
// the file. 0 on success; 1 after showing the message and releasing values.
int read_surfer_data(platform& ui, grid_header& header, value_grid& values, field_scanner& file,
                     const std::string& display_name, const grid_read_options& options = {});

}  // namespace velmora
