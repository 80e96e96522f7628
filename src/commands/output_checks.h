#pragma once
#include <string>
#include <vector>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// False, with a message naming both, when output is the very file input is
// (by identity: another spelling or link of it counts): an input is never
// written.
[[nodiscard]] bool output_apart_from_input(platform& ui, const std::string& input,
                                           const std::string& output);

// Puts up the Tools menu's save dialog under title and writes grid to the
// chosen file as write_tool_grid does. stopped when no name was chosen or the
// name is one of inputs (the files the tool read; message shown).
command_status save_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                              const std::string& title, const std::vector<std::string>& inputs);

}  // namespace velmora
