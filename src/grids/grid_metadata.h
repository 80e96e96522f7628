#pragma once
#include <string>
#include <vector>

namespace velmora {

// Key/value records written with a grid into GDAL's metadata, in the domain
// below: a .aux.xml side file beside a text grid (GDAL's own format for
// what a raster's file cannot hold), inside the file for a GeoTIFF. GDAL
// (gdalinfo -mdd VELMORA) and QGIS show them as the layer's metadata; the
// grid's own bytes are those it would have without them.
inline constexpr const char* metadata_domain = "VELMORA";

struct metadata_item {
    std::string key;
    std::string value;
    bool operator==(const metadata_item&) const = default;
};
// In the order given, which is the order GDAL lists them in.
using grid_metadata = std::vector<metadata_item>;

// A key GDAL keeps as it stands: letters, digits, '_', '-' and '.' (GDAL
// splits a record at its first '=' or ':'), at most 200 characters.
[[nodiscard]] bool is_metadata_key(const std::string& key);

// The side file of a text grid: dem.asc gives dem.asc.aux.xml.
std::string metadata_side_file_path(const std::string& grid_path);

// The records of the grid file at grid_path: its side file for a text grid,
// those inside it for a raster GDAL reads. Empty when it has none. False,
// with a message naming the file and the problem in error, when the side
// file is there but cannot be read or is no GDAL side file.
[[nodiscard]] bool read_grid_metadata(const std::string& grid_path, grid_metadata& metadata,
                                      std::string& error);

}  // namespace velmora
