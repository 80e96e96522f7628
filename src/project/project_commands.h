#pragma once
#include "platform/command_status.h"
#include "platform/platform.h"
#include "project/program_state.h"

namespace velmora {

// Save: validates the window's fields, asks for a project file name when the
// project has none yet, and writes the project file. A file that cannot be
// written keeps its old content; the system's description is shown.
command_status command_save(program_state& state, platform& ui);

// Save As: forgets the project file's name, then saves (and so asks for one).
command_status command_save_as(program_state& state, platform& ui);

// Open: closes the project, asks for a project file and reads it. A complete
// file is shown in the window; a faulty one is reported in an "Erreur de
// lecture" box and the window stays empty.
command_status command_open(program_state& state, platform& ui);

}  // namespace velmora
