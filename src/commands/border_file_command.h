#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_metadata.h"
#include "platform/outcome.h"

namespace velmora {

// Tools > "Create Border File". The change itself, on a source-point grid
// read into sources.values: its codes are prepared (directions rounded to
// whole degrees) and only the border cells of every source area keep their
// code; all other cells, the outermost rows and columns included, are -1
// (zmin too). Refused as prepare_sources refuses.
outcome keep_source_borders(coded_grid& sources, grid_header& header, progress_sink& progress);

// How a border grid was made from the source grid at input (provenance.h).
grid_metadata border_records(const std::string& input);

// The whole tool over files: reads input, keeps its borders and writes
// output in the format its name's ending says, with its records. The
// display is ended.
outcome border_file(const std::string& input, const std::string& output, progress_sink& progress);

}  // namespace velmora
