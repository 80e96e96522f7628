// velmora-cli angles PROJECT.prc OUTPUT [--min-angle DEG]: Open the project,
// then "Reach-angle map...", OUTPUT the file its save dialog asks for. The project's
// own output file is not touched.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/project_commands.h"
#include "commands/reach_angle_command.h"

namespace velmora::cli {

void add_angles_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "angles",
        "Open the project (with all the project-file checks), then write to OUTPUT for every "
        "cell the steepest cone slope [degrees] under which a source still reaches it");
    // The options keep references to these values and fill them during parsing, after this
    // function has returned. The shared pointers captured by the callback keep them alive until
    // then and through the run.
    auto project = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto lowest = std::make_shared<double>(default_lowest_slope);
    sub->add_option("PROJECT", *project, "Project file (*.prc)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", *output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer, no ending .asc")
        ->required();
    sub->add_option("--min-angle", *lowest,
                    "Lowest cone slope looked at [degrees]; cells not reached at it are NODATA")
        ->capture_default_str();
    add_quiet_option(*sub, call.options);
    add_engine_options(*sub, call.options);
    add_sight_options(*sub, call.options);
    // Parsing calls this once the subcommand was given. It opens nothing itself but leaves the
    // work in call.run, which run_cli starts after parsing, when the state and the platform exist.
    sub->callback([&call, project, output, lowest] {
        call.run = [&call, project, output, lowest](program_state& state, terminal_platform& ui) {
            const command_status opened = command_open_chosen(state, ui, opened_name(*project));
            if (opened != command_status::done) return opened;
            // Comes after the open and before the checks, so that the checks and the map work on
            // the same state with these options in it.
            apply_sight_options(call.options, state);
            // Takes the same lowest slope as the map below; a status other than done ends the run
            // before the map is begun.
            const command_status checked = reach_angle_checks(state, ui, *lowest);
            if (checked != command_status::done) return checked;
            return reach_angle_map(state, ui, saved_name(*output, "asc"), *lowest);
        };
    });
}

}  // namespace velmora::cli
