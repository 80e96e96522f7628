#pragma once
#include <string>

#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// Coordinate systems are held as WKT text (empty for a grid without one):
// the grid record carries them from the DEM to every grid written from it.

// The .prj file that describes a text grid: its path with the ending
// replaced (dem.asc gives dem.prj).
std::string prj_path_of(const std::string& grid_path);

// The coordinate system given by the .prj beside a text grid (either case of
// the ending); empty when there is none or GDAL cannot make sense of it.
std::string coordinate_system_beside(const std::string& grid_path);

// The coordinate system of a grid file without reading its cells: the .prj
// beside a text grid, the system inside a raster GDAL reads (a GeoTIFF).
std::string coordinate_system_of_file(const std::string& grid_path);

// The coordinate system of any text GDAL understands (WKT of any flavour,
// "EPSG:2056", PROJ strings), identified with its EPSG entry when one
// matches. Empty when the text describes none.
std::string coordinate_system_from(const std::string& text);

// For people: the system's name and, when known, its EPSG code, for
// instance "CH1903+ / LV95 (EPSG:2056)". Empty for an empty system.
std::string coordinate_system_name(const std::string& wkt);

// The system as ESRI WKT, as GDAL writes it into a .prj file.
std::string esri_wkt_of(const std::string& wkt);

// True when both are empty or both describe the same system.
bool same_coordinate_system(const std::string& a, const std::string& b);

// A DEM and a source grid must lie in the same coordinate system when both
// name one. Refused with a message naming both files when they do not;
// otherwise the source header takes the DEM's system when it has none, so
// that the grids written from it carry it.
outcome join_coordinate_systems(const grid_header& dem, grid_header& source);

}  // namespace velmora
