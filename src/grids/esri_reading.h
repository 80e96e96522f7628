#pragma once
#include <array>
#include <string>
#include <string_view>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_read_options.h"
#include "platform/outcome.h"

namespace velmora {

// The keywords of an ESRI ASCII grid header, matched without regard to case.
// Each stands once; the last is optional.
inline constexpr std::array<std::string_view, 6> grid_keywords = {
    "ncols", "nrows", "xllcorner", "yllcorner", "cellsize", "NODATA_value"};

// Reads and checks the header of an ESRI ASCII grid, converting its lower-left
// corner to cell centres. Opens and closes the file itself. A refusal says
// what is wrong.
outcome read_esri_header(const std::string& path, grid_header& header);

// Reads the values of the ESRI grid named in header.file_name into values,
// which must be sized nrows x ncols, top row first; sets zmin and zmax from
// the values. A refusal releases values and empties the display after its
// message.
outcome read_esri_data(progress_sink& progress, grid_header& header, value_grid& values,
                       const std::string& display_name, const grid_read_options& options = {});

}  // namespace velmora
