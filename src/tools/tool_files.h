#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_write_options.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// The file dialogs of the Tools menu: Surfer grids first, then ESRI grids,
// then anything. The first input dialog of some tools carries the second
// wording.
inline constexpr const char* tool_grid_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
inline constexpr const char* tool_grid_filter_societe =
    "File société (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
inline constexpr const char* tool_grid_extension = "grd";

// Puts up the open dialog for a grid file. False when nothing was chosen, or
// when the chosen file does not exist (a critical box: the path followed by
// " Does not exists!"). On true, path holds the chosen full path.
[[nodiscard]] bool ask_existing_grid(platform& ui, std::string& path, const std::string& filter,
                                     const std::string& title);

// Puts up the open dialog for a source point grid and reads the chosen file
// into values, no file name on the progress display; path holds the chosen
// file. False when nothing was read (message shown where there is one).
[[nodiscard]] bool open_source_point_grid(platform& ui, value_grid& values, grid_header& header,
                                          std::string& path);

// Writes grid under header to path in the format its ending names (.asc
// ESRI, .tif or .tiff GeoTIFF, any other ending Surfer), showing "Save file: " and file_title. done
// when written; not_written when the file could not be opened or written
// (message shown). Values have value_decimals decimals. The progress display
// is left to the caller.
command_status write_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                               const std::string& path, const std::string& file_title,
                               int value_decimals = 1);
// As above with the writing choices given.
command_status write_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                               const std::string& path, const std::string& file_title,
                               const grid_write_options& options);

// Puts up the Tools menu's save dialog under title. False when no name was
// chosen; on true, path and file_title hold the choice.
[[nodiscard]] bool ask_tool_grid_name(platform& ui, std::string& path, std::string& file_title,
                                      const std::string& title);

}  // namespace velmora
