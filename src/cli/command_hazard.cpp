// velmora-cli hazard FREQUENCY OUTPUT [--matrix FILE] [--zones FILE.gpkg]:
// the hazard class of every cell from the passage frequencies, through an
// intensity x frequency matrix, and the zones as polygons.

#include <memory>
#include <string>

#include "cli/subcommand.h"
#include "commands/hazard_command.h"

namespace velmora::cli {

void add_hazard_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "hazard",
        "Write to OUTPUT the hazard class of every cell (0 none, 1 residual, 2 low, 3 medium, "
        "4 high) from the passage frequencies that velmora-cli frequency wrote");
    // The options write directly into the request's fields, and the stored run shares ownership of
    // it, so it outlives this function and the parsing.
    auto request = std::make_shared<hazard_request>();
    // The existence check covers this one file; the energy files beside it are not looked for
    // during parsing.
    sub->add_option("FREQUENCY", request->frequency,
                    "Frequency of every block (velmora-cli frequency); the energy files the "
                    "matrix needs beside it")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", request->output,
                    "Class grid to write: .tif a GeoTIFF with its colours, .asc ESRI, any other "
                    "ending Surfer (a QGIS style .qml beside a text grid)")
        ->required();
    sub->add_option("--matrix", request->matrix,
                    "CSV of the intensity x frequency matrix (default: the Swiss staircase)")
        ->check(CLI::ExistingFile);
    // Unlike --matrix this names a file to be written, so it is not required to exist.
    sub->add_option("--zones", request->zones,
                    "GeoPackage to write the zones to, one polygon per connected zone");
    add_quiet_option(*sub, call.options);
    sub->callback([&call, request] {
        // The request goes on with its names as typed: neither opened_name nor saved_name is
        // applied, so an OUTPUT without an ending gets none here. The project state is not used,
        // as no project is opened.
        call.run = [request](program_state&, terminal_platform& ui) {
            return show_ending(ui, hazard_classes_file(*request, ui));
        };
    });
}

}  // namespace velmora::cli
