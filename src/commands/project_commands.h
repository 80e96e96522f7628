#pragma once
#include <string>

#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// The File menu's Close and New, and the toolbar's "New" button.
void command_close(program_state& state);
void command_new(program_state& state);

// Validates the window's fields of the shared state (see validate_data).
[[nodiscard]] bool validate_state(program_state& state, platform& ui);

// Save: validates the window's fields, asks for a project file name when the
// project has none yet, and writes the project file. A file that cannot be
// written keeps its old content; the system's description is shown.
command_status command_save(program_state& state, platform& ui);

// Save As: forgets the project file's name, then saves (and so asks for one).
command_status command_save_as(program_state& state, platform& ui);

// Open once a project file is chosen in its dialog: closes the project and
// reads the file. A complete file is shown in the window; a faulty one is
// reported in an "Erreur de lecture" box and the window stays empty; a file
// that cannot be read is reported by the system's description alone (the
// dialog has just shown its name).
command_status command_open_chosen(program_state& state, platform& ui, const std::string& name);

// Open without the dialog (a project named on the window's command line):
// closes the project and reads the named file as Open does once a file is
// chosen; a file that cannot be read is reported with its name.
command_status command_open_file(program_state& state, platform& ui, const std::string& name);

}  // namespace velmora
