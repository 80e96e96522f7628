#pragma once
#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"
#include "tools/release_areas.h"

namespace velmora {

// Release areas from a DEM: asks for the DEM (open dialog) and the file to
// write (save dialog), and writes a source point grid of the DEM's lattice
// whose release cells hold their downslope azimuth in whole degrees and all
// others -9999 (find_release_areas). Unsound options are refused with a
// message before any dialog; an output that is the DEM itself is refused
// before it is read. Ends the progress display. Nothing is thrown.
command_status release_areas_command(program_state& state, platform& ui,
                                     const release_options& options);

// Tools > "Release areas from DEM...": as release_areas_command, asking for
// the lowest slope of a release area after the DEM ("Minimum slope
// (degrees)"); an empty answer ends the command.
command_status command_release_areas(program_state& state, platform& ui);

}  // namespace velmora
