// velmora-cli envelope PROJECT.prc OUTPUT: Open the project, then Tools >
// "Cone envelope + Topo. of project", OUTPUT the file its save dialog asks for. The
// project's own output file is not touched.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/cone_envelope_command.h"
#include "commands/project_commands.h"

namespace velmora::cli {

void add_envelope_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "envelope",
        "Open the project (with all the project-file checks), then write the envelope of "
        "all its cones merged with the topography to OUTPUT");
    auto project = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    sub->add_option("PROJECT", *project, "Project file (*.prc)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", *output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer, no ending .grd")
        ->required();
    add_quiet_option(*sub, call.options);
    add_engine_options(*sub, call.options);
    add_sight_options(*sub, call.options);
    sub->callback([&call, project, output] {
        call.run = [&call, project, output](program_state& state, terminal_platform& ui) {
            const command_status opened = command_open_chosen(state, ui, opened_name(*project));
            if (opened != command_status::done) return opened;
            apply_sight_options(call.options, state);
            if (!validate_state(state, ui)) return command_status::stopped;
            return cone_envelope_to(state, ui, saved_name(*output, "grd"));
        };
    });
}

}  // namespace velmora::cli
