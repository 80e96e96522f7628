#pragma once
#include <optional>
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// How the values of the new cells are taken from the grid's: bilinear
// suits elevations; nearest keeps every value as it was (source codes,
// directions, classes, and the NODATA between them).
enum class resampling { bilinear, nearest };

// "bilinear" or "nearest"; nullopt for any other name.
std::optional<resampling> resampling_named(const std::string& name);

struct reprojection_request {
    std::string target_system;  // any text GDAL takes ("EPSG:32632"); empty: none
    resampling method = resampling::bilinear;
    // Cell size in the target's units; 0: near the grid's own, as GDAL
    // suggests it for the same number of cells, at two significant digits.
    double cell_size = 0;
};

// The cell size of a reprojection left to GDAL's suggestion: that size at
// two significant digits (30.87 gives 31, 0.926 gives 0.93).
double rounded_cell_size(double suggested);

// Warps the grid (cells of in, lattice and system of header) into the
// request's system through GDAL's warper: square cells on multiples of the
// cell size, covering the whole grid; cells outside it and cells whose
// source cells are all NODATA hold the header's NODATA. out and out_header
// receive the new grid (the system as coordinate_system_from gives it,
// the file name kept). Refused, with a message naming the file, for a grid
// without a coordinate system, a target GDAL does not know, a cell size
// that is not a positive number, or a result beyond the grids' sizes.
outcome reproject_grid(const value_grid& in, const grid_header& header,
                       const reprojection_request& request, value_grid& out,
                       grid_header& out_header);

}  // namespace velmora
