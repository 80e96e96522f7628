// velmora-cli run PROJECT.prc: what a user does in the window, Open the
// project and press Run. The values pass through the window's fields (the
// project reader shows them with put_values, the run validates them back), so
// the run computes exactly what the window would. With --report FILE the
// run's report (.html or .pdf) follows the result.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/run_report_option.h"
#include "cli/subcommand.h"
#include "commands/project_commands.h"
#include "commands/run_command.h"

namespace velmora::cli {

void add_run_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "run",
        "Open the project (with all the project-file checks), then Run: the result goes "
        "to the project's output file");
    auto project = std::make_shared<std::string>();
    sub->add_option("PROJECT", *project, "Project file (*.prc)")
        ->required()
        ->check(CLI::ExistingFile);
    add_quiet_option(*sub, call.options);
    add_engine_options(*sub, call.options);
    add_sight_options(*sub, call.options);
    add_grid_output_options(*sub, call.options, false);
    auto report = add_report_option(*sub);
    sub->callback([&call, project, report] {
        call.run = [project, report, &call](program_state& state, terminal_platform& ui) {
            if (!report_name_accepted(*report, ui)) return command_status::stopped;
            const run_clock clock;
            const command_status opened = command_open_chosen(state, ui, opened_name(*project));
            if (opened != command_status::done) return opened;
            apply_sight_options(call.options, state);
            state.grid_options = call.options.grid_options;
            if (!validate_state(state, ui)) return command_status::stopped;
            const command_status ran = show_ending(ui, run_project(state, ui));
            if (ran != command_status::done || report->empty()) return ran;
            return report_after_run(state, ui, *report, call.options, clock.seconds());
        };
    });
}

}  // namespace velmora::cli
