// velmora-cli release DEM OUTPUT --min-slope DEG [--max-slope DEG]
// [--aspect AZIMUTH:HALFWIDTH] [--min-cells N]: release areas from the DEM
// as a source point grid, DEM and OUTPUT the files the window asks for.

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/release_command.h"

namespace velmora::cli {

namespace {

// "AZIMUTH:HALFWIDTH" into the options; false when it is not two numbers.
bool read_sector(const std::string& text, release_options& o) {
    // "135:45" splits at position 3 into "135" and "45". The first colon counts, so in "1:2:3" the
    // second part is "2:3" and is refused below.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    try {
        std::size_t used = 0;
        o.aspect = std::stod(text.substr(0, colon), &used);
        // stod stops quietly at the first character it cannot use, so the count is compared with
        // the length: "135x:45" uses 3 characters where the colon is at 4 and is refused.
        if (used != colon) return false;
        const std::string second = text.substr(colon + 1);
        o.half_width = std::stod(second, &used);
        if (used != second.size()) return false;
    } catch (const std::exception&) {
        // stod throws when a part holds no number, as in ":45", or one beyond the range of a
        // double; both count as a malformed sector.
        return false;
    }
    // Set last, so the sector is switched on only when both numbers were read. After a failure the
    // aspect may already have been changed, which does no harm because the caller then ends the
    // parsing.
    o.by_aspect = true;
    return true;
}

}  // namespace

void add_release_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "release",
        "Write to OUTPUT a source point grid of the release areas of DEM: cells whose Horn "
        "slope lies within the limits hold their downslope azimuth, all others -9999");
    auto dem = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    // The slope limits and the cell count are written here by the options; the sector arrives as
    // text and is added by the callback.
    auto options = std::make_shared<release_options>();
    auto sector = std::make_shared<std::string>();
    sub->add_option("DEM", *dem, "Elevation grid")->required()->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", *output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer, no ending .grd")
        ->required();
    sub->add_option("--min-slope", options->min_slope, "Lowest slope of a release cell [degrees]")
        ->required();
    sub->add_option("--max-slope", options->max_slope, "Steepest slope of a release cell [degrees]")
        ->capture_default_str();
    // Kept so that the callback can ask whether --aspect was given at all; an empty text alone
    // would not tell that.
    CLI::Option* aspect = sub->add_option(
        "--aspect", *sector,
        "AZIMUTH:HALFWIDTH, only ground falling within HALFWIDTH degrees of AZIMUTH");
    sub->add_option("--min-cells", options->min_cells,
                    "Smallest release area kept, in 8-connected cells")
        ->capture_default_str();
    add_quiet_option(*sub, call.options);
    sub->callback([&call, dem, output, options, sector, aspect] {
        // Without --aspect the text is not read and by_aspect keeps its initial value. The error
        // is thrown while parsing is still going on, so run_cli reports it with the usage text as
        // wrong usage.
        if (aspect->count() > 0 && !read_sector(*sector, *options))
            throw CLI::ValidationError("--aspect " + *sector +
                                       ": give the sector as AZIMUTH:HALFWIDTH, in degrees");
        // By now the options are complete, sector included, so the run just passes them on; a DEM
        // name is made absolute and "areas" as OUTPUT becomes "areas.grd".
        call.run = [dem, output, options](program_state&, terminal_platform& ui) {
            return show_ending(ui, release_areas_file(opened_name(*dem), saved_name(*output, "grd"),
                                                      *options, ui));
        };
    });
}

}  // namespace velmora::cli
