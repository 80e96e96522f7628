#pragma once
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// Every length the program computes with is in metres: the lattice of a grid
// in a projected system in feet and elevations in feet are converted to
// metres when a grid is read, and its header says so (for the report).

// A length unit: metres per unit and its name.
struct length_unit {
    double metres = 1;
    std::string name = "metre";
    [[nodiscard]] bool is_metre() const { return metres == 1; }
};

// The unit a raster band names for its values (GDAL's unit type: "m",
// "metre", "ft", "foot", "US survey foot", "ftUS" …); metres for an empty
// or unknown name, which is taken as it comes.
length_unit unit_named(const std::string& name);

// The horizontal unit of a projected system (metres for any other, and for
// none); the vertical unit of a compound or vertical system (metres when it
// has no vertical part).
length_unit horizontal_unit_of(const std::string& wkt);
length_unit vertical_unit_of(const std::string& wkt);

// A header in a projected system whose unit is not the metre gets its
// lattice in metres and the same projection with metres as its unit (the
// points stay where they are); horizontal_unit_converted names the unit.
// Other headers are left as they are.
void take_lattice_in_metres(grid_header& header);

// A source grid without a coordinate system beside a DEM whose lattice was
// taken from feet to metres lies in the DEM's feet too: its lattice is
// converted alike, so that it covers the DEM's cells. Nothing otherwise.
void take_lattice_as_dems(const grid_header& dem, grid_header& source);

// Multiplies every cell of values that is not the header's NODATA by the
// unit's metres, with the header's range, and names the unit in
// vertical_unit_converted. Nothing for metres.
void take_values_in_metres(grid_header& header, value_grid& values, const length_unit& unit);

// For the report: what reading converted, such as "horizontal units US
// survey foot and elevations in foot converted to metres on reading";
// empty when nothing was.
std::string units_note(const grid_header& header);

}  // namespace velmora
