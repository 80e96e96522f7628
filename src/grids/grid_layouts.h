#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_output.h"
#include "grids/grid_row_source.h"
#include "platform/platform.h"

namespace velmora {

// The line layouts of the two formats, used by write_grid once the output is
// open and the status shows "Save file: ". Each answers false when the range
// check refused a coded grid or a row could not be had (message shown,
// nothing more written); faults of the output itself are left in
// output.failed(). Values are written with value_decimals decimals.
[[nodiscard]] bool write_esri_layout(platform& ui, const grid_header& header, grid_output& output,
                                     grid_row_source& rows, const std::string& status,
                                     int value_decimals);
[[nodiscard]] bool write_surfer_layout(platform& ui, const grid_header& header, grid_output& output,
                                       grid_row_source& rows, const std::string& status,
                                       int value_decimals);

// Coded grids are written only when both limits lie strictly inside
// (-32700, 32000).
[[nodiscard]] bool codes_in_range(const grid_header& header);

// nodata as the single-precision number the writers compare and write;
// beyond the float range it saturates to infinity.
float single_nodata(double nodata);

}  // namespace velmora
