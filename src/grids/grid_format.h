#pragma once
#include <string_view>

namespace velmora {

// Grid file formats, chosen by the file name's ending.
inline constexpr int unknown_format = -1;  // neither .grd nor .asc
inline constexpr int surfer_format = 0;    // Surfer ASCII grid, "DSAA", *.grd
inline constexpr int esri_format = 1;      // ESRI ASCII grid, *.asc
inline constexpr int geotiff_format = 2;   // GeoTIFF through GDAL, *.tif, *.tiff

// 1 for a name ending in .ASC, 0 for .GRD, 2 for .TIF or .TIFF (any case,
// surrounding blanks ignored), -1 for anything else. Writers take -1 as 0.
int grid_format_of(std::string_view name);

}  // namespace velmora
