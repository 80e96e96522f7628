// velmora-cli map RESULT OUTPUT: a map of a grid over the DEM's hillshade,
// with its legend, scale bar, north arrow and coordinates, as PNG (with a
// world file), PDF or SVG. RESULT may be a project file: its output is
// mapped with its DEM, its sources and its parameters in the caption.

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/same_file.h"
#include "cli/subcommand.h"
#include "commands/project_commands.h"
#include "maps/map_command.h"
#include "maps/offscreen_gui.h"
#include "maps/value_scale.h"
#include "platform/ascii_case.h"

namespace velmora::cli {
namespace {

// What the options fill in. The three texts beside the request are kept as typed and are
// translated into its style and quantity by map() when the run starts.
struct map_arguments {
    map_request request;
    std::string classes;
    std::string quantity;
    std::string hillshade = "single";
};

// The size test keeps a file called just ".prc" from counting as a project, while "a.PRC" with its
// five characters does.
bool ends_with_prc(const std::string& path) {
    return path.size() > 4 && ends_with_ignoring_case(path, ".prc");
}

// Takes its arguments by value, so the changes made to the request below stay in this copy.
// Options are translated first, then a project is opened if RESULT names one, and drawing starts
// after the overwrite check.
command_status map(map_arguments args, program_state& state, terminal_platform& ui) {
    map_request& request = args.request;
    // The list is parsed here and not during parsing of the command line, so a bad one ends with a
    // message and the status stopped, without the usage text. Without --classes the style's breaks
    // stay as they are.
    if (!args.classes.empty()) {
        const parsed_classes classes = parse_classes(args.classes);
        if (!classes.error.empty()) {
            ui.show_message(classes.error, message_icon::critical);
            return command_status::stopped;
        }
        request.style.breaks = classes.breaks;
    }
    // The IsMember check on --quantity has already confined the text to known names; an empty text
    // means the option was not given and leaves the request's own quantity.
    if (!args.quantity.empty()) request.quantity = quantity_named(args.quantity);
    request.style.sun.multidirectional = args.hillshade == "multi";
    if (ends_with_prc(request.result)) {
        const command_status opened = command_open_chosen(state, ui, opened_name(request.result));
        if (opened != command_status::done) return opened;
        // Needs the parameters of the opened project, so it may run only after the open has
        // answered done. The request already holds the values from the command line at this point.
        take_project(request, state.parameters);
    }
    const std::string over = input_written_over(
        request.output, {request.result, request.dem, request.sources, args.request.result});
    if (!over.empty()) {
        ui.show_message("The map " + request.output + " would overwrite its input " + over,
                        message_icon::critical);
        return command_status::stopped;
    }
    // Created after the refusals above, so a run that stops early never sets it up, and kept as a
    // local so that it lives until make_map has returned.
    offscreen_gui gui;
    return make_map(ui, request);
}

}  // namespace

void add_map_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "map",
        "Draw a map of a grid (or of a project's result) over the DEM's hillshade, with "
        "legend, scale bar, north arrow and coordinates, as PNG (with a .pgw world file and its "
        "coordinate system in a .png.aux.xml), PDF "
        "or SVG");
    // Shared between the option bindings, the callback and the stored run, because all of them use
    // it after this function has returned.
    auto args = std::make_shared<map_arguments>();
    sub->add_option("RESULT", args->request.result,
                    "Grid to map, or a project file (*.prc) whose result is mapped")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", args->request.output, "Map to write: .png, .pdf or .svg")->required();
    sub->add_option("--dem", args->request.dem, "DEM shaded beneath the result")
        ->check(CLI::ExistingFile);
    sub->add_option("--sources", args->request.sources, "Source grid whose cells are outlined")
        ->check(CLI::ExistingFile);
    sub->add_option("--title", args->request.title,
                    "Title (default: the project's comment or the file name)");
    // A width outside the limits ends as wrong usage; without the option the width keeps the
    // style's initial value.
    sub->add_option(
           "--width", args->request.style.width,
           "Width of the map in pixels (default: about 1200 pixels for the grid's longer side)")
        ->check(CLI::Range(min_map_width, max_map_width));
    sub->add_option("--ramp", args->request.style.ramp, "Colour ramp: " + ramp_name_list())
        ->capture_default_str();
    sub->add_option("--classes", args->classes,
                    "Class limits, increasing, separated by commas (e.g. 2,5,10,20)");
    sub->add_option("--quantity", args->quantity,
                    std::string("What the grid holds (default: the project's output type, or "
                                "guessed): ") +
                        quantity_name_list)
        ->check(CLI::IsMember(quantity_names()));
    sub->add_option(
           "--hillshade", args->hillshade,
           "Light of the DEM's hillshade: single (the sun at azimuth 315, altitude 45 degrees) "
           "or multi (suns at 225, 270, 315 and 360 degrees, as gdaldem "
           "-multidirectional)")
        ->capture_default_str()
        ->check(CLI::IsMember({"single", "multi"}));
    add_quiet_option(*sub, call.options);
    sub->callback([&call, args] {
        // Dereferencing hands map() its own copy of the arguments.
        call.run = [args](program_state& state, terminal_platform& ui) {
            return map(*args, state, ui);
        };
    });
}

}  // namespace velmora::cli
