/*
 * Detects unsaved edits by comparing the window's fields with a saved copy.
 */
#include "commands/unsaved_project.h"

namespace velmora {

bool project_changed(const program_state& state) { return state.fields != state.saved_fields; }

void remember_saved_project(program_state& state) { state.saved_fields = state.fields; }

}  // namespace velmora
