#include "commands/project_commands.h"

#include <string>

#include "project/close_project.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/put_values.h"
#include "project/text_file.h"
#include "project/validate_data.h"

namespace velmora {

void command_close(program_state& state) { close_project(state.fields, state.parameters); }

void command_new(program_state& state) { close_project(state.fields, state.parameters); }

[[nodiscard]] bool validate_state(program_state& state, platform& ui) {
    return validate_data(state.fields, state.parameters, ui);
}

outcome save_project_file(const project_parameters& parameters, const std::string& path) {
    if (auto error = replace_text_file(path, project_file_text(parameters)))
        return outcome::refused(*error).ending(command_status::not_written);
    return {};
}

namespace {

// Reads the named project file into the state and the window's fields. A
// file that cannot be read is reported by the system's description, with the
// file's name after it when no dialog has just shown that name.
command_status open_named(program_state& state, platform& ui, const std::string& name,
                          bool name_the_unreadable_file) {
    state.parameters.project_file_name = name;

    std::string content;
    if (auto error = read_text_file(name, content)) {
        ui.show_message(name_the_unreadable_file ? *error + ": " + name : *error,
                        message_icon::none);
        return command_status::stopped;
    }
    project_reading reading = read_project_text(content, name, state.parameters);
    if (!reading.complete) {
        ui.show_message(reading.message + name + "\n", message_icon::critical, "Erreur de lecture");
        return command_status::stopped;
    }
    put_values(state.fields, state.parameters);
    return command_status::done;
}

}  // namespace

command_status command_open_chosen(program_state& state, platform& ui, const std::string& name) {
    command_close(state);
    return open_named(state, ui, name, false);
}

command_status command_open_file(program_state& state, platform& ui, const std::string& name) {
    command_close(state);
    return open_named(state, ui, name, true);
}

}  // namespace velmora
