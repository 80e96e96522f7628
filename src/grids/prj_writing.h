#pragma once
#include <string>

#include "grids/grid_header.h"
#include "grids/grid_output.h"
#include "platform/file_group_replacement.h"

namespace velmora {

// Joins the .prj beside a text grid being written to the grid's group of
// files, so that the grid carries its coordinate system. Nothing is done
// when the grid goes to a device rather than a file, or when the .prj there
// already describes the same system, which is then left as it is. A grid
// without a system has a .prj there (of either case) removed with the group:
// it would describe the grid being replaced. Otherwise the system goes into
// a temporary of the group. False, with the system's description in error
// (the group's failed_path() names the .prj), when that temporary cannot be
// written.
[[nodiscard]] bool prepare_prj(const grid_header& header, const grid_output& grid_file,
                               file_group_replacement& side_files, std::string& error);

}  // namespace velmora
