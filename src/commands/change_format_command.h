#pragma once
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_metadata.h"
#include "grids/grid_reprojection.h"
#include "grids/grid_write_options.h"
#include "platform/outcome.h"

namespace velmora {

// Tools > "Change format file" over files: reads input and writes its values
// and header again to output, as a Surfer, ESRI or GeoTIFF grid as the
// name's ending says, reprojected first when the request names a target
// system, with its records (format_change_records). Unless resampling_asked,
// the request's resampling gives way to the one the grid's values call for
// (resampling_for), and a warning says when that is nearest. The display is
// ended.
outcome change_format_file(const std::string& input, const std::string& output,
                           const grid_write_options& options,
                           const reprojection_request& reprojection, progress_sink& progress,
                           bool resampling_asked = true);

// The resampling a grid's values call for: nearest when every value, NODATA
// aside, is a whole number from -1 to 360, as the codes and directions of a
// source grid are (bilinear cells would blend them into codes of no
// source, and sources into their surroundings); bilinear for any other
// grid (elevations).
resampling resampling_for(const value_grid& values, const grid_header& header);

// How the grid at input was written again (provenance.h): when the request
// names a target system, that system (TARGET_SYSTEM), the resampling
// (RESAMPLING) and the size of the cells written (CELL_SIZE, of header).
grid_metadata format_change_records(const std::string& input, const reprojection_request& request,
                                    const grid_header& header);

// The grid read, reprojected in place when the request names a target
// system (reproject_grid); nothing to do otherwise.
outcome reproject_as_asked(value_grid& values, grid_header& header,
                           const reprojection_request& request);

}  // namespace velmora
