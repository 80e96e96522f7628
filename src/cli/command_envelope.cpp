// velmora-cli envelope PROJECT.prc OUTPUT: Open the project, then Tools >
// "Cone envelope + Topo. of project", OUTPUT answering its save dialog. The
// project's own output file is not touched.

#include <memory>
#include <string>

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
            ui.queue_file_answer(*project);  // the Open dialog's choice
            const command_status opened = command_open(state, ui);
            if (opened != command_status::done) return opened;
            apply_sight_options(call.options, state);
            ui.queue_file_answer(*output);  // the save dialog's choice
            return cone_envelope_command(state, ui);
        };
    });
}

}  // namespace velmora::cli
