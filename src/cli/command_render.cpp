// velmora-cli render GRID OUTPUT.png [--codes]: the picture the view window
// draws of a grid, or with --codes the point eraser's picture of a source
// grid, as a PNG of 3 x 3 pixels a cell.

#include <memory>
#include <optional>
#include <string>

#include "cli/chosen_names.h"
#include "cli/png_file.h"
#include "cli/subcommand.h"
#include "maps/png_encoding.h"
#include "viewers/grid_rendering.h"
#include "viewers/viewer_files.h"

namespace velmora::cli {
namespace {

struct render_arguments {
    std::string grid;
    std::string output;
    bool codes = false;
};

// The picture is 3 x 3 pixels a cell; one PNG cannot hold it is refused
// before it is drawn.
bool picture_fits_png(const grid_header& header, terminal_platform& ui) {
    const long long width = 3LL * header.ncols, height = 3LL * header.nrows;
    if (png_size_allowed(width, height)) return true;
    ui.end_progress();
    ui.show_message(png_size_refusal(width, height), message_icon::critical);
    return false;
}

command_status render(const render_arguments& args, terminal_platform& ui) {
    std::optional<grid_picture> picture;
    const std::string name = opened_name(args.grid);  // as the viewer's Open dialog gives it
    if (args.codes) {
        auto sources = open_source_points(ui, name);
        if (!sources || !picture_fits_png(sources->header, ui)) return command_status::stopped;
        picture = render_codes(sources->header, sources->grid.codes);
    } else {
        auto viewed = open_viewed_grid(ui, name);
        if (!viewed || !picture_fits_png(viewed->header, ui)) return command_status::stopped;
        picture = render_values(viewed->header, viewed->values);
    }
    ui.end_progress();
    if (!picture) {
        ui.show_message(viewer_memory_message, message_icon::critical);
        return command_status::stopped;
    }
    const std::string failure = write_png(*picture, args.output);
    if (!failure.empty()) {
        ui.show_message(failure, message_icon::none);
        return command_status::not_written;
    }
    return command_status::done;
}

}  // namespace

void add_render_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "render",
        "Write the picture the view window draws of a grid as a PNG (with --codes, "
        "the point eraser's picture of a source grid)");
    auto args = std::make_shared<render_arguments>();
    sub->add_option("GRID", args->grid, "Grid file (.asc, .grd or other)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", args->output, "PNG file to write")->required();
    sub->add_flag("--codes", args->codes,
                  "Read GRID as a source grid (angle codes) and draw it as the point eraser does");
    add_quiet_option(*sub, call.options);
    sub->callback([&call, args] {
        call.run = [args](program_state&, terminal_platform& ui) { return render(*args, ui); };
    });
}

}  // namespace velmora::cli
