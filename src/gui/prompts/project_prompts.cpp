/*
 * Carries out the window's commands that run, save, open or check a project, and those that write
 * a map from it. They share the project in program_state and follow one pattern: check first, ask
 * for a file where one is needed, then hand over to the command function that does the work. A
 * failed check or a cancelled dialog ends a command as stopped.
 */
#include "prompts/project_prompts.h"

#include <string>

#include "commands/cone_envelope_command.h"
#include "commands/project_commands.h"
#include "commands/reach_angle_command.h"
#include "commands/run_command.h"
#include "commands/run_steps.h"
#include "commands/unsaved_project.h"
#include "platform/file_dialogs.h"
#include "prompts/project_files.h"

namespace velmora {

namespace {

constexpr const char* angle_filter =
    "File (*.asc)|*.ASC|All files (*.grd)|*.GRD|All files (*.*)|*.*";
constexpr const char* angle_extension = "asc";
constexpr const char* angle_title = "Save reach-angle map";

constexpr const char* envelope_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
constexpr const char* envelope_extension = "grd";
constexpr const char* envelope_title = "Save ouput grid file";

}  // namespace

command_status run_cone_command(program_state& state, platform& ui) {
    if (!validate_state(state, ui)) return command_status::stopped;
    return show_ending(ui, run_project(state, ui));
}

command_status command_save(program_state& state, platform& ui) {
    if (!validate_state(state, ui)) return command_status::stopped;

    project_parameters& parameters = state.parameters;
    if (parameters.project_file_name.empty()) {
        std::string name, title;
        if (!ask_file_name(ui, name, title, save_mode,
                           "File société (*.prc)|*.PRC|All files (*.*)|*.*", "prc",
                           "Save project file"))
            return command_status::stopped;
        // The name is stored before the file is written, so it stays with the project even when
        // the write fails, and the next Save does not ask again.
        parameters.project_file_name = name;
    }
    return show_ending(ui, save_project_file(parameters, parameters.project_file_name));
}

command_status command_save_as(program_state& state, platform& ui) {
    state.parameters.project_file_name.clear();
    return command_save(state, ui);
}

bool may_discard_project(program_state& state, platform& ui) {
    // An unchanged project is let go without a question.
    if (!project_changed(state)) return true;
    switch (ui.ask_yes_no_cancel(unsaved_project_question)) {
        case question_answer::yes:
            // Yes may still end in false: a field that fails validation, a cancelled save dialog
            // or a failed write keeps the project in the window.
            return command_save(state, ui) == command_status::done;
        case question_answer::no:
            return true;
        case question_answer::cancel:
            break;
    }
    // Reached by Cancel, so the caller must not go on.
    return false;
}

command_status validate_command(program_state& state, platform& ui,
                                const validation_request& request, validation_outcome& result) {
    if (!show_outcome(ui, validation_slopes_refusal(request))) return command_status::stopped;
    if (!validate_state(state, ui)) return command_status::stopped;
    return show_ending(ui, validate_project(state, request, result, ui));
}

command_status command_open(program_state& state, platform& ui) {
    // Closing comes before the dialog, so a cancelled choice leaves the old project closed.
    // command_close is given no platform to ask with; a question about unsaved changes belongs
    // before this call (may_discard_project).
    command_close(state);
    std::string name, title;
    if (!ask_file_name(ui, name, title, open_mode, "File project (*.prc)|*.PRC|All files (*.*)|*.*",
                       "", "Open"))
        return command_status::stopped;
    return command_open_chosen(state, ui, name);
}

command_status reach_angle_command(program_state& state, platform& ui, double lowest_slope) {
    // The status of the checks is handed on as it is, not turned into stopped, so the caller can
    // tell how they ended.
    const command_status checked = reach_angle_checks(state, ui, lowest_slope);
    if (checked != command_status::done) return checked;
    std::string path = proposed_beside_project(state, "angles.asc");
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, angle_filter, angle_extension, angle_title))
        return command_status::stopped;
    // The dialog accepts whatever name the user gives, so the project's own files are ruled out
    // here, before reach_angle_map gets the path.
    if (!show_outcome(ui, output_apart_from_project(state, path))) return command_status::stopped;
    return reach_angle_map(state, ui, path, lowest_slope);
}

command_status cone_envelope_command(program_state& state, platform& ui) {
    if (!validate_state(state, ui)) return command_status::stopped;
    // Done ahead of the dialog: after a cancel the grids of the last run are gone as well.
    release_run_grids(state);
    std::string path = proposed_beside_project(state, "envelope.asc");
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, envelope_filter, envelope_extension,
                       envelope_title))
        return command_status::stopped;
    if (!show_outcome(ui, output_apart_from_project(state, path))) return command_status::stopped;
    return cone_envelope_to(state, ui, path);
}

}  // namespace velmora
