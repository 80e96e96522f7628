// velmora-cli frequency PROJECT.prc OUTPUT --rate R|--rate-grid GRID
// (--mean M --sd S | --range A:B) [--energy E1,E2,...]: Open the project,
// then the passage frequency of every cell [blocks a year], and with
// --energy that of the blocks with at least each energy beside it.

#include <memory>
#include <string>
#include <vector>

#include "cli/chosen_names.h"
#include "cli/slope_options.h"
#include "cli/subcommand.h"
#include "commands/frequency_command.h"
#include "commands/project_commands.h"

namespace velmora::cli {

void add_frequency_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "frequency",
        "Open the project (with all the project-file checks), then write to OUTPUT for every "
        "cell the expected number of blocks a year that reach it, for release rates per source "
        "cell and a cone slope drawn from the given distribution");
    auto project = std::make_shared<std::string>();
    // One request is filled from two sides: the options write straight into its fields during
    // parsing, and the callback adds the slopes before the run reads it.
    auto request = std::make_shared<frequency_request>();
    sub->add_option("PROJECT", *project, "Project file (*.prc)")
        ->required()
        ->check(CLI::ExistingFile);
    // This name is used as typed: it does not pass through saved_name, so no ending is added to it
    // here.
    sub->add_option("OUTPUT", request->output,
                    "Grid file to write; .asc gives ESRI, .tif GeoTIFF, any other ending Surfer")
        ->required();
    CLI::Option* rate =
        sub->add_option("--rate", request->rate, "Blocks a year released from each source cell");
    CLI::Option* rate_grid =
        sub->add_option("--rate-grid", request->rate_grid,
                        "Grid of the blocks a year released from each cell, on the DEM's lattice")
            ->check(CLI::ExistingFile);
    // Refuses both rate options together during parsing; the opposite case, neither given, is
    // caught in the callback.
    rate->excludes(rate_grid);
    // Built on the subcommand while the options are being set up, but resolved in the callback,
    // when the command line has been read.
    auto slopes = std::make_shared<slope_options>(*sub);
    sub->add_option("--energy", request->energies,
                    "E1,E2,...: also the frequency of blocks with at least each energy [kJ], "
                    "ascending; each in a file beside OUTPUT (OUTPUT_E1kJ...)")
        ->delimiter(',');
    add_quiet_option(*sub, call.options);
    add_engine_options(*sub, call.options);
    add_sight_options(*sub, call.options);
    add_grid_output_options(*sub, call.options, false);
    sub->callback([&call, sub, project, request, slopes, rate, rate_grid] {
        // Neither option can be marked required, as the other may replace it. Thrown during
        // parsing, this error reaches run_cli as a ParseError and ends with the usage text and
        // exit_usage.
        if (rate->count() == 0 && rate_grid->count() == 0)
            throw CLI::RequiredError("--rate or --rate-grid");
        request->slopes = slopes->resolve(*sub);
        call.run = [&call, project, request](program_state& state, terminal_platform& ui) {
            const command_status opened = command_open_chosen(state, ui, opened_name(*project));
            if (opened != command_status::done) return opened;
            apply_sight_options(call.options, state);
            // project_passage_frequency is given the state and not the command-line options, so
            // the output options have to be copied into the state before it is called.
            state.grid_options = call.options.grid_options;
            // The request is judged after the project is open but before the state is validated,
            // so a refused request stops the run ahead of the computation.
            if (!show_outcome(ui, frequency_request_refusal(*request)))
                return command_status::stopped;
            if (!validate_state(state, ui)) return command_status::stopped;
            return show_ending(ui, project_passage_frequency(state, *request, ui));
        };
    });
}

}  // namespace velmora::cli
