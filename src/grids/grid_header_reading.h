#pragma once
#include <string>

#include "grids/field_scanner.h"
#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// The first step of reading a grid file: the header. The format comes from
// the path's ending (grid_format_of); a path with neither ending is tried as
// Surfer first and as ESRI when the Surfer header is refused. A header that
// declares more cells than the file could hold is refused. The header should
// be fresh (all fields zero). On success format holds the format accepted
// and, for Surfer, surfer_file stands after the header; a refusal's messages
// end with "File opening error!".
outcome read_grid_header(const std::string& path, grid_header& header, field_scanner& surfer_file,
                         int& format);

}  // namespace velmora
