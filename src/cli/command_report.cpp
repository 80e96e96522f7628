// velmora-cli report PROJECT.prc OUTPUT: the report of a project's existing
// result, as one self-contained HTML file or a PDF.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/run_report_option.h"
#include "cli/same_file.h"
#include "cli/subcommand.h"
#include "commands/project_commands.h"
#include "maps/offscreen_gui.h"
#include "maps/run_report.h"

namespace velmora::cli {

// Only sets up options and a callback while the app is built. The report itself is made later,
// when the job stored in call.run is executed, so call must outlive the parsing.
void add_report_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "report",
        "Open the project and write the report of its result: parameters, input files with "
        "their SHA-256, map, statistics and the method's caveats, as .html or .pdf");
    // Shared strings, because CLI11 fills them after this function has returned and the job reads
    // them later still; the copies held by the lambdas keep them alive.
    auto project = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    sub->add_option("PROJECT", *project, "Project file (*.prc)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", *output, "Report to write: .html or .pdf")->required();
    auto hazard = std::make_shared<std::string>();
    sub->add_option("--hazard", *hazard,
                    "Class grid of velmora-cli hazard: the report gets its matrix, the areas of "
                    "its classes and the assumptions of its frequencies")
        ->check(CLI::ExistingFile);
    add_quiet_option(*sub, call.options);
    sub->callback([&call, project, output, hazard] {
        call.run = [project, output, hazard](program_state& state, terminal_platform& ui) {
            // The ending is checked first, so a wrong name is refused before the project is
            // opened.
            if (!report_name_accepted(*output, ui)) return command_status::stopped;
            const command_status opened = command_open_chosen(state, ui, opened_name(*project));
            if (opened != command_status::done) return opened;
            const project_parameters& p = state.parameters;
            // This has to follow the opening, which supplies the DEM, source and result names. An
            // omitted --hazard is an empty text, which the comparison skips.
            const std::string over = input_written_over(
                *output,
                {*project, p.dem_file_name, p.source_file_name, p.output_file_name, *hazard});
            if (!over.empty()) {
                ui.show_message("The report " + *output + " would overwrite its input " + over,
                                message_icon::critical);
                return command_status::stopped;
            }
            // The request carries no run record, since nothing is computed here; report_after_run
            // fills one in.
            report_request request;
            request.project = p;
            request.output = *output;
            request.hazard = *hazard;
            offscreen_gui gui;
            return make_report(ui, request);
        };
    });
}

}  // namespace velmora::cli
