// velmora-cli convert INPUT OUTPUT: Tools > "Change format file". The format
// written follows OUTPUT's ending, as it follows the name chosen in the save
// dialog; a name without one gets the other format's, as the dialog gives.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/change_format_command.h"
#include "grids/grid_reprojection.h"
#include "tools/format_change_names.h"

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
    // Stays empty unless --to-crs is given, and is handed on in the request either way, together
    // with the method and the cell size.
    auto target = std::make_shared<std::string>();
    auto method = std::make_shared<std::string>("bilinear");
    // 0 stands for "not given". The PositiveNumber check below refuses a typed 0, so the two cases
    // cannot be confused.
    auto cell_size = std::make_shared<double>(0);
    sub->add_option("--to-crs", *target,
                    "Reproject to this coordinate system (EPSG:N, WKT or PROJ text) through "
                    "GDAL's warper; a DEM in degrees must be reprojected to a system in metres");
    // The option itself is kept because its value cannot tell a typed "bilinear" from the default
    // of the same text; the callback needs its count for that.
    CLI::Option* resampling_option =
        sub->add_option("--resampling", *method,
                        "With --to-crs: bilinear for elevations (a DEM), nearest for source point "
                        "grids and other codes, which keeps every value as it was (default: "
                        "nearest for a grid whose values are all whole numbers from -1 to 360, "
                        "as a source grid's, said in a warning; bilinear for any other)")
            ->check(CLI::IsMember({"bilinear", "nearest"}));
    sub->add_option("--cell-size", *cell_size,
                    "With --to-crs: the new cells' size in the target system's units (default: "
                    "near the grid's own, at two significant digits)")
        ->check(CLI::PositiveNumber);
    add_quiet_option(*sub, call.options);
    add_grid_output_options(*sub, call.options, true);
    sub->callback([&call, input, output, target, method, cell_size, resampling_option] {
        // Tells change_format_file whether the method was asked for or is merely the default,
        // which matters for the choice described in the help of --resampling.
        const bool resampling_asked = resampling_option->count() > 0;
        // call is captured by reference, which holds because it is a local of run_cli that
        // outlives the run; its grid options are read when the run happens.
        call.run = [input, output, target, method, cell_size, resampling_asked, &call](
                       program_state&, terminal_platform& ui) {
            reprojection_request reprojection;
            reprojection.target_system = *target;
            // The IsMember check has already limited the text to the two names, so the fallback
            // serves just a name that resampling_named does not know.
            reprojection.method = resampling_named(*method).value_or(resampling::bilinear);
            reprojection.cell_size = *cell_size;
            // The input name must be settled first, since the ending given to an OUTPUT typed
            // without one is derived from it on the next line.
            const std::string from = opened_name(*input);
            const std::string to = saved_name(*output, format_change_names_of(from).new_extension);
            return show_ending(ui, change_format_file(from, to, call.options.grid_options,
                                                      reprojection, ui, resampling_asked));
        };
    });
}

}  // namespace velmora::cli
