#pragma once
#include <string>

#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// The slope the reach-angle map starts from when none is given [degrees].
inline constexpr double default_lowest_slope = 20.0;

// "Reach-angle map...": runs the project as "Run" does (its sources, border
// and direction options) but records for every cell the steepest cone slope,
// in degrees, under which some source still reaches it, looking at the
// slopes from lowest_slope up to 90°; -1 (written as NODATA) where no source
// reaches the cell at lowest_slope. A run with slope β ≥ lowest_slope reaches
// the cells whose angle lies above β. Values are written with four decimals.
// The project's own output file and parameters are not touched.

// What is checked before the file to write is asked for: a lowest slope
// outside (0, 90) is refused with a message, then the window's fields are
// validated. stopped after a message; done otherwise.
command_status reach_angle_checks(program_state& state, platform& ui, double lowest_slope);

// The map itself, once checked, written to path. Ends the progress display
// and releases the run's grids. Nothing is thrown.
command_status reach_angle_map(program_state& state, platform& ui, const std::string& path,
                               double lowest_slope);

}  // namespace velmora
