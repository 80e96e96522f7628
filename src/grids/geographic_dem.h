#pragma once
#include <string>

#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// True when the WKT describes a geographic system (longitudes and latitudes
// in degrees), alone or as the horizontal part of a compound one.
[[nodiscard]] bool is_geographic_system(const std::string& wkt);

// The UTM zone of WGS 84 ("EPSG:32632") holding a point given in degrees of
// longitude and latitude; empty outside -180..180 and -90..90.
std::string utm_zone_at(double longitude, double latitude);

// Commands that measure distances over the DEM (cone radii, slopes, cell
// areas) take its cells in metres. A DEM in degrees is refused with a
// message that names the file and its system and says how to reproject it
// (the UTM zone of the DEM's centre given as an example); any other DEM,
// one without a coordinate system too, passes.
outcome refuse_geographic_dem(const grid_header& dem);

}  // namespace velmora
