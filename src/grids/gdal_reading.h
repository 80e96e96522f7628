#pragma once
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// True when the file's first bytes cannot begin a text grid (a TIFF's or an
// SQLite database's signature, or bytes no text holds): such a file is read through GDAL
// whatever its name's ending.
[[nodiscard]] bool looks_binary(const std::string& path);

// Reads a single-band, north-up raster through GDAL (a GeoTIFF first) into
// the same grid record an ESRI grid of that lattice gives: cell centres,
// NODATA (-9999 when the raster names none or a NODATA that is not finite)
// and the data's value range, the cells' values kept as they are; the cells
// the file's own mask hides (an internal GeoTIFF mask) read as NODATA. Refused with a message
// naming the file and what is wrong: a raster GDAL cannot open, several bands, complex values, a
// rotated or south-up lattice, more cells than the text grids allow or than
// the file can hold, values that are not finite; values are then released.
// Progress as the text readers show it.
outcome read_gdal_grid(progress_sink& progress, const std::string& path,
                       const std::string& display_name, grid_header& header, value_grid& values);

}  // namespace velmora
