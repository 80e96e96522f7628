#pragma once
#include "commands/program_state.h"
#include "commands/validate_command.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// The window's commands that ask for a project file or for a file to write.

// "Run": validates the window's fields into the project parameters (an
// "Error" box lists what is wrong), then runs the project (run_project) and
// shows how it ended.
command_status run_cone_command(program_state& state, platform& ui);

// Save: validates the window's fields, asks for a project file name
// ("Save project file") when the project has none yet, and writes the
// project file (save_project_file). A file that cannot be written keeps its
// old content; the system's description is shown.
command_status command_save(program_state& state, platform& ui);

// Save As: forgets the project file's name, then saves (and so asks for one).
command_status command_save_as(program_state& state, platform& ui);

// Before New, Open, Close or Quit drop the window's project: when it has
// changes, asks whether to save them first. Yes saves (and goes on only when
// the project was written), No drops them, Cancel keeps them. True when the
// caller may go on.
[[nodiscard]] bool may_discard_project(program_state& state, platform& ui);

// The validation window's Compute: unsound cone slopes are refused first,
// then the window's fields are validated, then the reach is compared with
// the mapped events (validate_project) and how it ended is shown.
command_status validate_command(program_state& state, platform& ui,
                                const validation_request& request, validation_outcome& result);

// File > Open: closes the project, asks for a project file ("Open") and
// reads it (command_open_chosen).
command_status command_open(program_state& state, platform& ui);

// "Reach-angle map...": the checks (reach_angle_checks), then the save
// dialog "Save reach-angle map" (ESRI grids first), then reach_angle_map.
command_status reach_angle_command(program_state& state, platform& ui, double lowest_slope);

// Tools > "Cone envelope + Topo. of project": validates the window's fields,
// releases the run's grids, asks for the file to write ("Save ouput grid
// file") and writes the envelope there (cone_envelope_to). A cancelled
// dialog ends the command with nothing read.
command_status cone_envelope_command(program_state& state, platform& ui);

}  // namespace velmora
