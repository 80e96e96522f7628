// velmora-cli cliff DEM SOURCES OUTPUT: Tools > "Create bottom of cliff
// file", with the three file names the window asks for in its dialogs.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/cliff_bottom_command.h"

namespace velmora::cli {

void add_cliff_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "cliff",
        "Create bottom of cliff file: keep the border cells on the downhill side of every "
        "source area");
    // Held by shared pointers because parsing writes to them after this function has returned, and
    // the stored run reads them later still.
    auto dem = std::make_shared<std::string>();
    auto sources = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    // No existence check is made on the two input grids here, so a missing one does not end as
    // wrong usage but is first met when the run starts.
    sub->add_option("DEM", *dem, "DEM grid file (*.grd, *.asc)")->required();
    sub->add_option("SOURCES", *sources, "Source-point grid file over the same area")->required();
    sub->add_option("OUTPUT", *output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer")
        ->required();
    add_quiet_option(*sub, call.options);
    sub->callback([&call, dem, sources, output] {
        call.run = [dem, sources, output](program_state&, terminal_platform& ui) {
            // The inputs are just made absolute, while OUTPUT may also gain an ending: "foot"
            // becomes "foot.grd", "foot.asc" stays ESRI.
            return show_ending(ui, cliff_bottom_file(opened_name(*dem), opened_name(*sources),
                                                     saved_name(*output, "grd"), ui));
        };
    });
}

}  // namespace velmora::cli
