#pragma once
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_read_options.h"
#include "platform/outcome.h"

namespace velmora {

// Reads a grid file into a header and a value grid. The format comes from the
// path's ending (grid_format_of); a path with neither ending is tried as
// Surfer first and as ESRI when the Surfer header is refused. The header
// should be fresh (all fields zero). display_name follows "Read: " in the
// status text. A refusal carries the messages of what is wrong and, once
// the data were being read, leaves the progress display with empty text,
// gauge 0 and the bar visible.
outcome read_grid(progress_sink& progress, value_grid& values, grid_header& header,
                  const std::string& display_name, const std::string& path,
                  const grid_read_options& options = {});

}  // namespace velmora
