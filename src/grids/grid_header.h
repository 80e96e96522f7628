#pragma once
#include <cstdint>
#include <string>

namespace velmora {

// Geometry and value range of a grid. The limits are cell centres: cell
// (r, c) is centred at (xmin + c*dx, ymin + r*dy); the outer edge lies half a
// cell beyond them.
struct grid_header {
    std::string tag;  // every reader leaves "DSAA"
    std::int32_t ncols = 0;
    std::int32_t nrows = 0;
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;
    double zmin = 0;
    double zmax = 0;
    double dx = 0;
    double dy = 0;
    double nodata = 0;
    std::int32_t last_header_line = 0;  // ESRI only: 0-based index of the last header line
    std::string file_name;
    // WKT of the grid's coordinate system; empty when the file named none.
    std::string coordinate_system;
    // The units reading converted to metres (metre_units.h), for the report:
    // the file's horizontal unit ("US survey foot") and its elevations' unit;
    // empty when they were metres or not known.
    std::string horizontal_unit_converted;
    std::string vertical_unit_converted;

    bool operator==(const grid_header&) const = default;
};

}  // namespace velmora
