/*
 * Handles the report that can follow a run. The name is checked before the run, and
 * report_after_run is called once the result exists, with the elapsed seconds measured by the
 * caller.
 */
#include "cli/run_report_option.h"

#include "cli/same_file.h"
#include "maps/offscreen_gui.h"
#include "maps/run_report.h"
#include "platform/ascii_case.h"

namespace velmora::cli {

namespace {

bool html_or_pdf(const std::string& name) {
    return ends_with_ignoring_case(name, ".html") || ends_with_ignoring_case(name, ".pdf");
}

}  // namespace

// The option is bound to the returned string, so the caller must hold the pointer until parsing
// and the job are over. It stays empty when --report is not given.
std::shared_ptr<std::string> add_report_option(CLI::App& sub) {
    auto report = std::make_shared<std::string>();
    sub.add_option("--report", *report,
                   "After the run, write its report (parameters, input files, map, statistics) "
                   "to this .html or .pdf file");
    return report;
}

bool report_name_accepted(const std::string& report, terminal_platform& ui) {
    if (report.empty() || html_or_pdf(report)) return true;
    ui.show_message("The report " + report + " must end in .html or .pdf", message_icon::critical);
    return false;
}

// Refuses to replace the project, its input grids or the result just written; a refusal here
// leaves that result in place.
command_status report_after_run(program_state& state, terminal_platform& ui,
                                const std::string& report, const common_options& options,
                                double seconds) {
    const project_parameters& p = state.parameters;
    const std::string over = input_written_over(
        report, {p.project_file_name, p.dem_file_name, p.source_file_name, p.output_file_name});
    if (!over.empty()) {
        ui.show_message("The report " + report + " would overwrite its input " + over,
                        message_icon::critical);
        return command_status::stopped;
    }
    report_request request;
    request.project = p;
    // The engine and thread count are recorded as given on the command line, so 0 threads stays 0.
    request.run = run_record{options.engine, options.threads, seconds};
    request.output = report;
    offscreen_gui gui;
    return make_report(ui, request);
}

}  // namespace velmora::cli
