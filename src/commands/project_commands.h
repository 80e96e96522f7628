#pragma once
#include <string>

#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/outcome.h"
#include "platform/platform.h"

namespace velmora {

// The File menu's Close and New, and the toolbar's "New" button.
void command_close(program_state& state);
void command_new(program_state& state);

// Validates the window's fields of the shared state (see validate_data).
[[nodiscard]] bool validate_state(program_state& state, platform& ui);

// Save once the fields are validated and the file is named: writes the
// project file of parameters to path, replacing it whole. A file that cannot
// be written keeps its old content; refused as not_written with the system's
// description.
outcome save_project_file(const project_parameters& parameters, const std::string& path);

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
