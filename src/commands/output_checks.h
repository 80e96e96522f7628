#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_write_options.h"
#include "platform/outcome.h"

namespace velmora {

// Refused, with a message naming both, when output is the very file input is
// (by identity: another spelling or link of it counts): an input is never
// written.
outcome output_apart_from_input(const std::string& input, const std::string& output);

// The last steps of a tool over files, after what said: an output that is
// the input is refused (the display left as it is); otherwise the grid is
// written to output (write_tool_grid) and the display ended.
outcome write_apart_from_input(outcome said, progress_sink& progress, const grid_header& header,
                               const coded_grid& grid, const std::string& input,
                               const std::string& output, const grid_write_options& options = {});

// The display of a command that ends here: ended at once after a success,
// after the messages of a refusal.
outcome ending_display(progress_sink& progress, outcome said);

}  // namespace velmora
