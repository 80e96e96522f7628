#pragma once
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_read_options.h"
#include "platform/platform.h"

namespace velmora {

// Reads a grid file into a header and a value grid. The format comes from the
// path's ending (grid_format_of); a path with neither ending is tried as
// Surfer first and as ESRI when the Surfer header is refused. The header
// should be fresh (all fields zero). display_name follows "Read: " in the
// status text. Failures are shown in message boxes and answer false; the
// progress display is left with empty text, gauge 0 and the bar visible.
[[nodiscard]] bool read_grid(platform& ui, value_grid& values, grid_header& header,
                             const std::string& display_name, const std::string& path,
                             const grid_read_options& options = {});

}  // namespace velmora
