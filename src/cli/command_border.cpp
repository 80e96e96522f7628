// velmora-cli border SOURCES OUTPUT: Tools > "Create Border File", with the
// two file names the window asks for in its open and save dialogs.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/border_file_command.h"

namespace velmora::cli {

void add_border_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "border",
        "Create Border File: keep only the border cells of every source area of a "
        "source-point grid");
    auto sources = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    sub->add_option("SOURCES", *sources, "Source-point grid file (*.grd, *.asc)")->required();
    sub->add_option("OUTPUT", *output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer")
        ->required();
    add_quiet_option(*sub, call.options);
    sub->callback([&call, sources, output] {
        call.run = [sources, output](program_state&, terminal_platform& ui) {
            return show_ending(ui,
                               border_file(opened_name(*sources), saved_name(*output, "grd"), ui));
        };
    });
}

}  // namespace velmora::cli
