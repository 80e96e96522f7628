#include "viewers/viewer_files.h"

#include <new>
#include <optional>
#include <utility>

#include "engine/prepare_sources.h"
#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "platform/file_dialogs.h"
#include "viewers/erased_codes.h"

namespace velmora {

namespace {

constexpr std::int32_t unused_fill_value = 1;  // the angle mode keeps the values
constexpr std::int32_t angle_mode = 2;

// Reads the existing grid file name into values and header.
[[nodiscard]] bool read_named_grid(platform& ui, const std::string& name, value_grid& values,
                                   grid_header& header) {
    if (!ui.file_exists(name)) {
        ui.show_message(name + " Does not exists!", message_icon::critical);
        return false;
    }
    return show_outcome(ui, read_grid(ui, values, header, "", name));
}

// Asks for an existing grid file and reads it into values and header.
[[nodiscard]] bool read_chosen_grid(platform& ui, value_grid& values, grid_header& header,
                                    std::string& title) {
    std::string name;
    if (!ask_file_name(ui, name, title, open_mode, viewer_file_filter, "grd", viewer_open_title))
        return false;
    return read_named_grid(ui, name, values, header);
}

// Reads the grid as the dialog's choice would be read, or asks for it first
// when no name is given.
[[nodiscard]] bool read_grid_for_viewer(platform& ui, const std::optional<std::string>& name,
                                        value_grid& values, grid_header& header,
                                        std::string& title) {
    if (!name) return read_chosen_grid(ui, values, header, title);
    title = file_name_of(*name);
    return read_named_grid(ui, *name, values, header);
}

// A grid too large for the memory: the message shown, the progress display
// ended, nothing opened.
std::nullopt_t nothing_for_lack_of_memory(platform& ui) {
    ui.show_message(viewer_memory_message, message_icon::critical);
    ui.end_progress();
    return std::nullopt;
}

}  // namespace

std::optional<viewed_grid> open_viewed_grid(platform& ui, const std::optional<std::string>& name) {
    try {
        viewed_grid opened;
        if (!read_grid_for_viewer(ui, name, opened.values, opened.header, opened.title))
            return std::nullopt;
        ui.end_progress();
        return opened;
    } catch (const std::bad_alloc&) {
        return nothing_for_lack_of_memory(ui);
    }
}

std::optional<source_points> open_source_points(platform& ui,
                                                const std::optional<std::string>& name) {
    try {
        source_points opened;
        if (!read_grid_for_viewer(ui, name, opened.grid.values, opened.header, opened.title))
            return std::nullopt;
        if (!show_outcome(ui, prepare_sources(opened.grid, opened.header, "", unused_fill_value,
                                              angle_mode, ui)))
            return std::nullopt;
        ui.end_progress();
        return opened;
    } catch (const std::bad_alloc&) {
        return nothing_for_lack_of_memory(ui);
    }
}

bool save_erased_grid(platform& ui, grid_header& header, coded_grid& grid,
                      const pixel_array& read_back) {
    erase_painted_cells(header, read_back, grid.codes);
    header.zmin = -1;

    std::string name, title;
    if (!ask_file_name(ui, name, title, save_mode, viewer_file_filter, "grd", viewer_save_title))
        return false;
    int format = grid_format_of(name);
    if (format == unknown_format) format = surfer_format;
    grid_output output;
    const bool written =
        show_outcome(ui, open_for_output(name, output)) &&
        show_outcome(ui, write_grid(ui, header, std::move(output), grid, title, format));
    ui.end_progress();
    return written;
}

}  // namespace velmora
