#pragma once
#include <cstdint>
#include <string>

#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// Coordinate systems are held as WKT text (empty for a grid without one):
// the grid record carries them from the DEM to every grid written from it.

// The .prj file that describes a text grid: its path with the ending
// replaced (dem.asc gives dem.prj).
std::string prj_path_of(const std::string& grid_path);

// A .prj larger than this holds no coordinate system; it is not read.
inline constexpr std::uintmax_t largest_prj_bytes = std::uintmax_t{1} << 20;

// The coordinate system given by the .prj beside a text grid (either case of
// the ending, .prj first); empty when there is none or it holds only blanks.
// Refused, with a message naming the .prj and the problem, when it cannot be
// read (a folder, no permission), is larger than largest_prj_bytes or
// describes no system GDAL knows.
outcome read_coordinate_system_beside(const std::string& grid_path, std::string& system);

// As above, empty for a .prj that cannot be used: for deciding whether a
// .prj is to be written again.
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

// The text of the .prj that holds the whole system: the ESRI WKT when it
// says all of it, else GDAL's WKT 1 (which holds a datum shift), else WKT 2.
std::string prj_text_of(const std::string& wkt);

// True when both are empty or both describe the same system, as GDAL
// compares them (its equivalence, the axis order of geographic systems
// aside), and also when both name the same authority entry or give the same
// ESRI .prj, unless one carries a datum shift other than none.
bool same_coordinate_system(const std::string& a, const std::string& b);

// Stricter: the same system with the same datum shift, which GDAL's
// comparison leaves out when only one of the two names a shift.
bool same_whole_coordinate_system(const std::string& a, const std::string& b);

// A DEM and a source grid must lie in the same coordinate system when both
// name one. Refused with a message naming both files when they do not;
// otherwise the source header takes the DEM's system when it has none, so
// that the grids written from it carry it.
outcome join_coordinate_systems(const grid_header& dem, grid_header& source);

}  // namespace velmora
