#pragma once
#include "grids/grid_header.h"
#include "grids/grid_output.h"

namespace velmora {

// The .prj beside a text grid being written, so that the grid carries its
// coordinate system. Nothing is opened (and true answered) when the header
// names no system, when the grid goes to a device rather than a file, or
// when the .prj there already describes the same system, which is then left
// as it is. Otherwise the ESRI WKT is written into a temporary beside it
// that the caller finishes once the grid itself is in place. False, with the
// platform's description in error, when that temporary cannot be made.
[[nodiscard]] bool prepare_prj(const grid_header& header, const grid_output& grid_file,
                               grid_output& prj, std::string& error);

}  // namespace velmora
