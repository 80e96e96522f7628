/*
 * Turns away a DEM measured in degrees before a command that needs metres uses it. The WKT decides
 * whether it is refused; the DEM's centre only picks the UTM zone shown in the message's example
 * command.
 */
#include "grids/geographic_dem.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "grids/coordinate_system.h"
#include "grids/gdal_session.h"
#include "platform/file_dialogs.h"

namespace velmora {

bool is_geographic_system(const std::string& wkt) {
    if (wkt.empty()) return false;
    gdal_session gdal;
    OGRSpatialReference srs;
    // Text GDAL cannot parse counts as not geographic, so refuse_geographic_dem lets such a DEM
    // pass.
    if (srs.importFromWkt(wkt.c_str()) != OGRERR_NONE) return false;
    return srs.IsGeographic() != 0;
}

std::string utm_zone_at(double longitude, double latitude) {
    // The negated range test also catches NaN, for which every comparison is false.
    if (!(longitude >= -180 && longitude <= 180 && latitude >= -90 && latitude <= 90)) return "";
    // Longitude 9 gives floor(189 / 6) + 1 = 32; longitude 180 would give 61, which the minimum
    // brings back to 60.
    const int zone = std::min(60, static_cast<int>(std::floor((longitude + 180.0) / 6.0)) + 1);
    return "EPSG:" + std::to_string((latitude >= 0 ? 32600 : 32700) + zone);
}

outcome refuse_geographic_dem(const grid_header& dem) {
    if (!is_geographic_system(dem.coordinate_system)) return {};
    const std::string name = file_name_of(dem.file_name);
    // The headers hold longitudes as x and latitudes as y.
    std::string zone = utm_zone_at((dem.xmin + dem.xmax) / 2, (dem.ymin + dem.ymax) / 2);
    // A centre outside the degree ranges has no zone; a sample code keeps the example command
    // complete.
    if (zone.empty()) zone = "EPSG:32632";
    const std::string stem = std::filesystem::path(name).stem().string();
    return outcome::refused(
        {name + ": the DEM's coordinate system " + coordinate_system_name(dem.coordinate_system) +
             " is geographic: its cells are in degrees, and cone radii, slopes and areas are "
             "measured in metres. Reproject the DEM to a projected system in metres first, for "
             "instance with velmora-cli convert " +
             name + " " + stem + "_utm.tif --to-crs " + zone +
             " or Tools > Change format file, and give its sources the same system!",
         message_icon::critical, application_title});
}

}  // namespace velmora
