#pragma once
#include <string>
#include <vector>

#include "commands/program_state.h"
#include "grids/grid_metadata.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// The dialogs the Tools menu shares.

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

// Puts up the Tools menu's save dialog under title and writes grid to the
// chosen file as write_tool_grid does, with the records of how it was made
// (messages shown). stopped when no name was chosen or the name is one of
// inputs (the files the tool read; message shown). The progress display is
// left to the caller.
command_status save_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                              const std::string& title, const std::vector<std::string>& inputs,
                              const grid_metadata& records);

}  // namespace velmora
