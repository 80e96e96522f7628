/*
 * Turns a map request into a written map file. make_map refuses a bad output name or ramp first,
 * then load_map_inputs reads the grids into one map_inputs, which is prepared, laid out, shaded
 * and written in that order. For a project's result, take_project fills the request before either
 * of them runs. run_caption joins the phrases of the small text helpers, and take_records calls it
 * again once the result's own records are known.
 */
#include "maps/map_command.h"

#include <cstdio>
#include <filesystem>

#include "grids/grid_metadata.h"
#include "grids/grid_reading.h"
#include "maps/map_files.h"
#include "maps/map_layout.h"
#include "maps/prepared_map.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"

namespace velmora {

namespace {

// Reads one grid for load_map_inputs. On nullopt the caller gives up the whole map, since
// show_outcome did not accept the reading.
std::optional<header_and_values> read_input(platform& ui, const std::string& path) {
    header_and_values g;
    if (!show_outcome(ui, read_grid(ui, g.values, g.header, file_name_of(path), path)))
        return std::nullopt;
    ui.end_progress();
    if (g.header.file_name.empty()) g.header.file_name = file_name_of(path);
    return g;
}

// The decimals are always written out, so 315 at 1 gives "315.0" and 0.456 at 2 gives "0.46".
// snprintf cuts a text longer than 47 characters rather than overrun the buffer.
std::string fixed(double v, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// The value_method phrase belongs to energy and velocity alone. Method 2 with value_method 1 and a
// mass of 500 gives "block energy (mean of the blocks), block mass 500.0 kg"; an unlisted method
// reads as "reach".
std::string output_type_text(const project_parameters& p) {
    const char* value = p.value_method == 1 ? " (mean of the blocks)" : " (fastest block)";
    switch (p.method) {
        case 1:
            return "number of sources reaching each cell";
        case 2:
            return std::string("block energy") + value + ", block mass " +
                   fixed(p.mean_block_mass, 1) + " kg";
        case 3:
            return std::string("block velocity") + value;
        case 4:
            return "cone envelope";
        default:
            return "reach";
    }
}

// range_direction counts to either option, direction_angle to option 1 alone: a range of 20 about
// 135 gives "direction within 20.0° of azimuth 135.0°".
std::string direction_text(const project_parameters& p) {
    switch (p.angle_option) {
        case 1:
            return "direction within " + fixed(p.range_direction, 1) + "\u00b0 of azimuth " +
                   fixed(p.direction_angle, 1) + "\u00b0";
        case 2:
            return "direction within " + fixed(p.range_direction, 1) +
                   "\u00b0 of each source cell's direction";
        default:
            return "no direction limit";
    }
}

// Empty when the option is off, so that captions of plain runs read as before.
std::string sight_text(const project_parameters& p) {
    if (p.line_of_sight != 1) return {};
    // The text brings its own comma because run_caption appends it directly. A tolerance of 2
    // gives ", line of sight with 2.0 m tolerance"; zero leaves the tolerance out.
    return ", line of sight" +
           (p.line_of_sight_tolerance != 0
                ? " with " + fixed(p.line_of_sight_tolerance, 1) + " m tolerance"
                : std::string());
}

// A run's result labelled with the parameters its records say it was made
// with, and warned of where the project no longer matches them. A side
// file that cannot be read is a warning too: the map is drawn all the same.
void take_records(const map_request& request, map_inputs& in) {
    grid_metadata records;
    std::string error;
    const std::string name = file_name_of(request.result);
    if (!read_grid_metadata(request.result, records, error)) {
        in.warnings.push_back(error);
        return;
    }
    // The matrix is taken before the command is looked at, so a grid made by a command other than
    // run can bring one too. A matrix record with a problem leaves in.matrix empty and adds no
    // warning.
    if (const std::string* rows = record_value(records, "matrix_rows")) {
        matrix_reading read = read_matrix_record(*rows);
        if (!read.problem) in.matrix = std::move(read.matrix);
    }
    const std::string* command = record_value(records, "COMMAND");
    if (command == nullptr || *command != "run") return;
    // Without a project, default parameters serve as the base. A blank output name takes the
    // result's path.
    project_parameters base = request.project.value_or(project_parameters{});
    if (base.output_file_name.empty()) base.output_file_name = request.result;
    in.made_with = parameters_from_records(records, base);
    // With a project, the caption made from its present parameters gives way to one made from the
    // records. Without a project, a caption the caller supplied is kept.
    if (request.project || in.caption.empty())
        in.caption = run_caption(*in.made_with, request.project_unsaved);
    if (request.project)
        for (std::string& w : stale_record_warnings(records, *request.project, name))
            in.warnings.push_back(std::move(w));
}

}  // namespace

// Gives two lines: how the run was computed, then its files. The speed factor appears for methods
// 2 and 3 only. An unsaved project with a file reads "project NAME with changes not saved", one
// without a file "project not saved"; a saved one without a file name is not mentioned.
std::vector<std::string> run_caption(const project_parameters& p, bool unsaved) {
    std::vector<std::string> lines;
    lines.push_back("Cone slope " + fixed(p.cone_angle, 1) + "\u00b0, " + direction_text(p) +
                    ", output: " + output_type_text(p) +
                    (p.method >= 2 && p.method <= 3 ? ", speed factor " + fixed(p.speed_factor, 2)
                                                    : std::string()) +
                    ", " +
                    (p.use_all_values == 1 ? "all source cells" : "border cells of the sources") +
                    sight_text(p));
    lines.push_back(
        "DEM " + file_name_of(p.dem_file_name) + ", sources " + file_name_of(p.source_file_name) +
        ", result " + file_name_of(p.output_file_name) +
        (p.project_file_name.empty() ? std::string(unsaved ? ", project not saved" : "")
                                     : ", project " + file_name_of(p.project_file_name) +
                                           (unsaved ? " with changes not saved" : "")));
    return lines;
}

// The result, caption and project are overwritten, while a DEM, sources, quantity or title already
// in the request wins. The title falls back from the project's comment to the output's file name.
void take_project(map_request& request, const project_parameters& project) {
    request.result = project.output_file_name;
    if (request.dem.empty()) request.dem = project.dem_file_name;
    if (request.sources.empty()) request.sources = project.source_file_name;
    if (!request.quantity) request.quantity = quantity_of_method(project.method);
    if (request.title.empty())
        request.title =
            project.comment.empty() ? file_name_of(project.output_file_name) : project.comment;
    request.caption = run_caption(project);
    request.project = project;
}

std::optional<map_inputs> load_map_inputs(platform& ui, const map_request& request) {
    map_inputs in;
    auto result = read_input(ui, request.result);
    if (!result) return std::nullopt;
    in.result = std::move(*result);
    // An empty path means the map goes without this grid, but a named grid that cannot be read
    // stops the map instead of being left out.
    if (!request.dem.empty()) {
        in.dem = read_input(ui, request.dem);
        if (!in.dem) return std::nullopt;
    }
    if (!request.sources.empty()) {
        in.sources = read_input(ui, request.sources);
        if (!in.sources) return std::nullopt;
    }
    in.quantity =
        request.quantity ? *request.quantity : guessed_quantity(in.result.values, in.result.header);
    in.title = request.title.empty() ? file_name_of(request.result) : request.title;
    in.caption = request.caption;
    // This must follow the caption's assignment, which take_records tests and may replace, and
    // precede the DEM check, whose added line a replacement would drop.
    take_records(request, in);
    if (in.dem && in.dem->header.coordinate_system.empty()) {
        in.caption.push_back(unknown_system_text);
        // Put in front, so the DEM's warning comes before those from the records.
        in.warnings.insert(in.warnings.begin(),
                           file_name_of(request.dem) + ": " + unknown_system_text);
    }
    return in;
}

command_status make_map(platform& ui, const map_request& request) {
    // Refusals that need no reading come first.
    if (map_format_of(request.output) == map_format::unknown) {
        ui.show_message("The map " + request.output + " must end in .png, .pdf or .svg",
                        message_icon::critical);
        return command_status::stopped;
    }
    if (!ramp_named(request.style.ramp)) {
        ui.show_message(
            "Unknown colour ramp \"" + request.style.ramp + "\"; the ramps are " + ramp_name_list(),
            message_icon::critical);
        return command_status::stopped;
    }
    auto inputs = load_map_inputs(ui, request);
    if (!inputs) return command_status::stopped;
    map_preparation prepared = prepare_unshaded_map(*inputs, request.style);
    if (!prepared.error.empty()) {
        ui.show_message(prepared.error, message_icon::critical);
        return command_status::stopped;
    }
    const map_layout layout = layout_map(prepared.map, request.style.width);
    // A PNG shows the cell under each of its pixels; PDF and SVG embed every
    // cell for a reader to zoom into.
    const bool page_pixels = map_format_of(request.output) == map_format::png;
    // Shading waits for the layout because a PNG needs the hillshade only at the cells its pixels
    // show; a null layout asks for every cell.
    shade_map(prepared.map, *inputs, page_pixels ? &layout : nullptr);
    const std::string failure = write_map(prepared.map, layout, request.output);
    if (!failure.empty()) {
        ui.show_message(failure, message_icon::critical);
        return command_status::not_written;
    }
    // Warnings are shown only once the map is written, so a failed write reports its failure
    // alone.
    for (const std::string& w : prepared.map.warnings) ui.show_warning(w);
    return command_status::done;
}

}  // namespace velmora
