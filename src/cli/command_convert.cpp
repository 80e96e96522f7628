// velmora-cli convert INPUT OUTPUT: Tools > "Change format file". The format
// written follows OUTPUT's ending, as it follows the name chosen in the save
// dialog.

#include <memory>
#include <string>

#include "cli/subcommand.h"
#include "commands/change_format_command.h"

namespace velmora::cli {

void add_convert_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand("convert",
                                       "Change format file: write a grid file again as ESRI "
                                       "(.asc), GeoTIFF (.tif) or Surfer grid");
    auto input = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    sub->add_option("INPUT", *input,
                    "Grid file to read (*.grd, *.asc, *.tif or any raster GDAL reads)")
        ->required();
    sub->add_option(
           "OUTPUT", *output,
           "Grid file to write; .asc gives ESRI, .tif/.tiff GeoTIFF, any other ending Surfer")
        ->required();
    add_quiet_option(*sub, call.options);
    add_grid_output_options(*sub, call.options, true);
    sub->callback([&call, input, output] {
        call.run = [input, output, &call](program_state& state, terminal_platform& ui) {
            state.grid_options = call.options.grid_options;
            ui.queue_file_answer(*input);
            ui.queue_file_answer(*output);
            return command_change_format(state, ui);
        };
    });
}

}  // namespace velmora::cli
