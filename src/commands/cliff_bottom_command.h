#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_metadata.h"
#include "platform/outcome.h"

namespace velmora {

// Tools > "Create bottom of cliff file": from a DEM and a source-point grid
// of the same area, a source-point grid that keeps only the border cells on
// the downhill side of every source area (find_cliff_bottom), with their
// direction codes; all other cells are -1.

// A source grid without a coordinate system takes the DEM's units
// (take_lattice_as_dems). The DEM and the source grid, both read, must
// cover the same area (a
// critical message otherwise) in the same coordinate system, which the
// source header takes when it names none. Then the DEM's own empty cells
// are marked empty (mark_empty_dem_cells).
outcome sources_over_dem(value_grid& dem, const grid_header& dem_header,
                         grid_header& source_header);

// The change itself: prepares the source codes (refused as prepare_sources
// refuses) and finds the cliff bottom into bottom, codes ready; the source
// header becomes the result's (zmin -1).
outcome find_cliff_bottom_codes(const value_grid& dem, coded_grid& sources,
                                grid_header& source_header, const std::string& source_name,
                                coded_grid& bottom, progress_sink& progress);

// How a cliff bottom grid was made from the DEM and the source grid
// (provenance.h).
grid_metadata cliff_bottom_records(const std::string& dem_path, const std::string& source_path);

// The whole tool over files, the output with its records; the display is
// ended.
outcome cliff_bottom_file(const std::string& dem_path, const std::string& source_path,
                          const std::string& output, progress_sink& progress);

}  // namespace velmora
