#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_output.h"
#include "grids/grid_row_source.h"
#include "grids/grid_write_options.h"
#include "platform/outcome.h"

namespace velmora {

// Creates the output for path: a temporary file in the target's folder. A
// folder that does not exist or a file that cannot be written is refused
// with the platform's error description.
outcome open_for_output(const std::string& path, grid_output& output);

// The text formats take codes strictly between -32700 and 32000 (the range
// check of both writers, on which readers of these files may rely). A count
// of sources per cell may go beyond: the message for a grid held in codes
// whose largest code (the header's zmax) is 32000 or more, written in a text
// format (0, 1, or -1 taken as 0), which names the file, the largest count
// and GeoTIFF as the format that holds it; empty when the grid fits.
std::string counts_beyond_text_range(const grid_header& header, const coded_grid& grid,
                                     const std::string& display_name, int format);

// Writes the grid (its codes when ready, its values otherwise) in the Surfer
// (surfer_format) or ESRI (esri_format) layout and, when complete, moves it over the
// target. Values have value_decimals decimals (the program's own outputs one).
// display_name follows "Save file: " in the status text. On success the
// progress display is ended; a refusal leaves the previous file at the
// target as it was.
outcome write_grid(progress_sink& progress, const grid_header& header, grid_output output,
                   const coded_grid& grid, const std::string& display_name, int format,
                   int value_decimals = 1);

// As write_grid, with the rows asked for one by one from `rows` (ESRI from
// the top row down, Surfer from row 0 up) instead of taken from a grid in
// memory: a grid too large for one process's memory is written as its parts
// are fetched. A row that cannot be had ends the writing as a range refusal
// does (the source has said why), the previous file left as it was.
outcome write_grid_rows(progress_sink& progress, const grid_header& header, grid_output output,
                        grid_row_source& rows, const std::string& display_name, int format,
                        int value_decimals = 1);

// Both as above with the writing choices given; geotiff_format writes a GeoTIFF
// (with its coordinate system inside rather than in a .prj).
outcome write_grid(progress_sink& progress, const grid_header& header, grid_output output,
                   const coded_grid& grid, const std::string& display_name, int format,
                   const grid_write_options& options);
outcome write_grid_rows(progress_sink& progress, const grid_header& header, grid_output output,
                        grid_row_source& rows, const std::string& display_name, int format,
                        const grid_write_options& options);

}  // namespace velmora
