#pragma once
#include "commands/program_state.h"
#include "platform/platform.h"

namespace velmora {

inline constexpr const char* unsaved_project_question =
    "The project has been changed.\nSave the changes?";

// True when the window's fields differ from those last opened or saved.
[[nodiscard]] bool project_changed(const program_state& state);

// Before New, Open, Close or Quit drop the window's project: when it has
// changes, asks whether to save them first. Yes saves (and goes on only when
// the project was written), No drops them, Cancel keeps them. True when the
// caller may go on.
[[nodiscard]] bool may_discard_project(program_state& state, platform& ui);

// Takes the window's present fields as the project's saved form.
void remember_saved_project(program_state& state);

}  // namespace velmora
