#pragma once
#include <cstdint>
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// Rows first_row .. last_row (row 0 the southern row) of a raster read
// through GDAL, as read_grid_window reads a text grid's: values sized
// (last_row - first_row + 1) x ncols, the header the whole raster's as
// read_gdal_grid gives it but for zmin and zmax, the range of the rows
// read. Only the file's blocks that hold the rows are decoded. The raster is
// refused as read_gdal_grid refuses it (a value that is not finite by the
// window that holds it); an empty window (last_row < first_row) reads the
// header only; a window beyond the rows is refused with
// grid_messages::window_outside. A refusal releases values.
outcome read_gdal_window(progress_sink& progress, const std::string& path,
                         const std::string& display_name, grid_header& header, value_grid& values,
                         std::int32_t first_row, std::int32_t last_row);

}  // namespace velmora
