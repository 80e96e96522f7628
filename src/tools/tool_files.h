#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_write_options.h"
#include "platform/outcome.h"

namespace velmora {

// The file dialogs of the Tools menu: Surfer grids first, then ESRI grids,
// then anything. The first input dialog of some tools carries the second
// wording.
inline constexpr const char* tool_grid_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
inline constexpr const char* tool_grid_filter_societe =
    "File société (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
inline constexpr const char* tool_grid_extension = "grd";

// The refusal of a chosen input file that does not exist: a critical box,
// the path followed by " Does not exists!".
outcome missing_input(const std::string& path);

// Nothing to say when path names an existing file; missing_input otherwise,
// after a note saying what the path names when it is a folder, a pipe, a
// socket or a device.
outcome existing_input(const std::string& path);

// The grid a tool over files starts from: missing_input unless path names a
// file, then read_grid with no file name on the progress display.
outcome read_tool_input(progress_sink& progress, const std::string& path, value_grid& values,
                        grid_header& header);

// Reads the DEM at path (its file name on the progress display) and refuses
// a DEM in degrees, as every command that measures distances on it does.
outcome read_dem_grid(progress_sink& progress, value_grid& dem, grid_header& header,
                      const std::string& path);

// Writes grid under header to path in the format its ending names (.asc
// ESRI, .tif or .tiff GeoTIFF, any other ending Surfer), showing "Save file: "
// and file_title. Refused as not_written when the file could not be opened
// or written. Values have value_decimals decimals. The progress display is
// left to the caller.
outcome write_tool_grid(progress_sink& progress, const grid_header& header, const coded_grid& grid,
                        const std::string& path, const std::string& file_title,
                        int value_decimals = 1);
// As above with the writing choices given.
outcome write_tool_grid(progress_sink& progress, const grid_header& header, const coded_grid& grid,
                        const std::string& path, const std::string& file_title,
                        const grid_write_options& options);

}  // namespace velmora
