#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"
#include "tools/release_areas.h"

namespace velmora {

// The window's Tools menu: each entry's dialogs and input boxes in their
// order, around the command functions. Every message has been shown when
// one of them returns; the status says how it ended. The grids a tool read
// stay in the shared state as described, so a following tool or the window
// finds them as it always did; a grid too large for the memory ends the
// tool with a message (run_tool_steps).

// "Cut off file": opens a grid, asks for the threshold ("Value cut off") and
// the replacement ("New value"), cuts off (cut_off_grid) and saves. An empty
// answer to either prompt releases the values and ends; a cancelled save
// dialog leaves the changed values in source_grid.
command_status command_cutoff(program_state& state, platform& ui);

// "Create Border File": opens a source-point grid, keeps its borders
// (keep_source_borders) and saves. source_grid is left holding the border
// codes, also when the save dialog is cancelled.
command_status command_border(program_state& state, platform& ui);

// "Create bottom of cliff file": opens the DEM, then the source-point grid,
// checks them (sources_over_dem), finds the cliff bottom
// (find_cliff_bottom_codes) and saves. Leaves dem_values loaded and
// source_grid holding the direction codes.
command_status command_cliff_bottom(program_state& state, platform& ui);

// "Change format file": opens a grid, then the save dialog proposes the
// input's name with the other format's extension. The shared grids are
// released at the end of a written output; a cancelled save dialog leaves
// the values in source_grid.
command_status command_change_format(program_state& state, platform& ui);

// "Release areas from DEM..." once its options are chosen: unsound options
// are refused with a message before any dialog; then opens the DEM ("Open
// DEM file") and asks where to write ("Save release area source point grid
// file"); an output that is the DEM itself is refused before it is read
// (write_release_areas).
command_status release_areas_command(program_state& state, platform& ui,
                                     const release_options& options);

}  // namespace velmora
