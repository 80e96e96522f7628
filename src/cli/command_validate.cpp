// velmora-cli validate PROJECT.prc --observed FILE [--area FILE] [--slopes A:B:STEP]
// [--out TABLE.csv] [--plot PLOT.png]: Open the project, then compare its reach at every cone
// slope of the list with mapped events; the summary goes to standard output.

#include <iostream>
#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/project_commands.h"
#include "commands/validate_command.h"
#include "maps/offscreen_gui.h"
#include "maps/validation_plot.h"
#include "project/text_file.h"
#include "tools/validation_text.h"

namespace velmora::cli {

namespace {

// Filled by CLI11 during parsing. The slope list stays text here, and validate_job turns it into
// numbers in its own copy of the request.
struct validate_arguments {
    std::string project;
    validation_request request;
    std::string slopes = "20:45:0.5";
    std::string table;
    std::string plot;
};

// Runs the comparison in stages, and the first stage that fails ends the job with its status. The
// summary is printed before either file is written, so a table or plot that cannot be written does
// not cost the user the figures.
command_status validate_job(const validate_arguments& a, program_state& state,
                            terminal_platform& ui) {
    // A copy, because the arguments are const and the parsed slopes have to be stored in the
    // request.
    validation_request request = a.request;
    std::string error;
    // Parsed before the project is opened, so a malformed list is reported without loading
    // anything.
    if (!parse_slope_list(a.slopes, request.slopes, error)) {
        ui.show_message(error, message_icon::critical, application_title);
        return command_status::stopped;
    }
    const command_status opened = command_open_chosen(state, ui, opened_name(a.project));
    if (opened != command_status::done) return opened;
    validation_outcome outcome;
    // The slopes are judged before the project's own values are validated, and both before the
    // computation starts.
    if (!show_outcome(ui, validation_slopes_refusal(request))) return command_status::stopped;
    if (!validate_state(state, ui)) return command_status::stopped;
    const command_status validated = show_ending(ui, validate_project(state, request, outcome, ui));
    if (validated != command_status::done) return validated;

    // Counts and note are optional texts; an empty one prints no line.
    if (!outcome.counts.empty()) std::cout << "Events: " << outcome.counts << '\n';
    if (!outcome.note.empty()) std::cout << "Events " << outcome.note << '\n';
    for (const std::string& line : validation_summary_lines(outcome.summary, outcome.points))
        std::cout << line << '\n';
    // Flushed so the summary is out before a message about a failed file can appear on the other
    // stream.
    std::cout.flush();
    if (!a.table.empty()) {
        // A value returned here is the reason for the failure. The job then ends as not_written,
        // and a requested plot is not attempted.
        if (const auto failure =
                replace_text_file(a.table, validation_csv(outcome.summary, outcome.points))) {
            ui.show_message(a.table + ": " + *failure, message_icon::critical, application_title);
            return command_status::not_written;
        }
    }
    if (!a.plot.empty()) {
        // Created only when a plot was asked for, and kept in scope until the plot has been
        // written.
        const offscreen_gui gui;
        const std::string failure = write_validation_plot(outcome.summary, a.plot);
        if (!failure.empty()) {
            ui.show_message(failure, message_icon::critical, application_title);
            return command_status::not_written;
        }
    }
    return command_status::done;
}

}  // namespace

// Binds the options straight to the fields of one shared validate_arguments. The two layer names
// and --area stay empty texts when left out.
void add_validate_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "validate",
        "Open the project, then compare its reach at every cone slope of a list with mapped "
        "rockfall events: hit and false-alarm rates, TSS, ROC area and the best slope");
    // Shared, because the option bindings refer to its fields during parsing and the job reads
    // them after this function has returned.
    auto a = std::make_shared<validate_arguments>();
    sub->add_option("PROJECT", a->project, "Project file (*.prc)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option(
           "--observed", a->request.observed,
           "Mapped events: a grid (cells > 0 observed) or vector data (deposit polygons "
           "or block points: GeoPackage, Shapefile, GeoJSON, FlatGeobuf, GML, KML, CSV with a WKT "
           "column)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("--area", a->request.area,
                    "Study area: a grid (cells > 0) or polygons; the DEM's valid cells when left "
                    "out")
        ->check(CLI::ExistingFile);
    sub->add_option("--layer", a->request.layer,
                    "Layer of the events to read, for vector data of several layers");
    sub->add_option("--area-layer", a->request.area_layer,
                    "Layer of the study area to read, for vector data of several layers");
    // The default is the initial value of the field, and capture_default_str copies it into the
    // help, so changing the field changes both.
    sub->add_option("--slopes", a->slopes, "Cone slopes A:B:STEP [degrees]")->capture_default_str();
    sub->add_option("--out", a->table, "CSV table, one row per slope");
    sub->add_option("--plot", a->plot,
                    "PNG picture: the ROC curve, and the TSS and hit rate over the slope");
    add_quiet_option(*sub, call.options);
    add_engine_options(*sub, call.options);
    // The callback fires once this subcommand has been parsed; it only stores the job, so no
    // project is opened during parsing.
    sub->callback([&call, a] {
        call.run = [a](program_state& state, terminal_platform& ui) {
            return validate_job(*a, state, ui);
        };
    });
}

}  // namespace velmora::cli
