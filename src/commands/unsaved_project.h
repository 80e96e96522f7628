#pragma once
#include "commands/program_state.h"

namespace velmora {

inline constexpr const char* unsaved_project_question =
    "The project has been changed.\nSave the changes?";

// True when the window's fields differ from those last opened or saved.
[[nodiscard]] bool project_changed(const program_state& state);

// Takes the window's present fields as the project's saved form.
void remember_saved_project(program_state& state);

}  // namespace velmora
