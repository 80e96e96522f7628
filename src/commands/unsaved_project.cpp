#include "commands/unsaved_project.h"

#include "commands/project_commands.h"

namespace velmora {

bool project_changed(const program_state& state) { return state.fields != state.saved_fields; }

bool may_discard_project(program_state& state, platform& ui) {
    if (!project_changed(state)) return true;
    switch (ui.ask_yes_no_cancel(unsaved_project_question)) {
        case question_answer::yes:
            return command_save(state, ui) == command_status::done;
        case question_answer::no:
            return true;
        case question_answer::cancel:
            break;
    }
    return false;
}

void remember_saved_project(program_state& state) { state.saved_fields = state.fields; }

}  // namespace velmora
