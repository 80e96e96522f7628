#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_metadata.h"
#include "platform/outcome.h"

namespace velmora {

// Tools > "Cut off file": every value below a threshold ("Value cut off")
// becomes a replacement ("New value").
struct cutoff_options {
    float below = 0;
    float value = 0;
    bool keep_nodata = false;  // NODATA cells stay empty
};

// The change itself, on a grid read: the values are cut off (zmin lowered to
// the replacement when it lies below) and marked as the values to write, not
// codes left by an earlier command.
void cut_off_grid(coded_grid& grid, grid_header& header, const cutoff_options& options);

// How a grid was cut off from the grid at input: the threshold (CUT_BELOW),
// the replacement (NEW_VALUE) and whether NODATA cells stayed empty
// (KEEP_NODATA), as provenance.h records them.
grid_metadata cutoff_records(const std::string& input, const cutoff_options& options);

// The whole tool over files: reads input, cuts it off and writes output in
// the format its name's ending says (file_title after "Save file: "), with
// its records. The display is ended.
outcome cutoff_file(const std::string& input, const std::string& output,
                    const cutoff_options& options, progress_sink& progress);

}  // namespace velmora
