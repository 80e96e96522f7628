#include "tools/tool_files.h"

#include "grids/file_dialogs.h"
#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"

namespace velmora {

[[nodiscard]] bool ask_existing_grid(platform& ui, std::string& path, const std::string& filter,
                                     const std::string& title) {
    std::string name;
    std::string file_title;
    if (!ask_file_name(ui, name, file_title, open_mode, filter, tool_grid_extension, title))
        return false;
    if (!ui.file_exists(name)) {
        ui.show_message(name + " Does not exists!", message_icon::critical);
        return false;
    }
    path = name;
    return true;
}

[[nodiscard]] bool open_source_point_grid(platform& ui, value_grid& values, grid_header& header,
                                          std::string& path) {
    if (!ask_existing_grid(ui, path, tool_grid_filter, "Open source point grid file")) return false;
    return show_outcome(ui, read_grid(ui, values, header, "", path));
}

command_status write_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                               const std::string& path, const std::string& file_title,
                               int value_decimals) {
    grid_write_options options;
    options.value_decimals = value_decimals;
    return write_tool_grid(ui, header, grid, path, file_title, options);
}

command_status write_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                               const std::string& path, const std::string& file_title,
                               const grid_write_options& options) {
    int format = grid_format_of(path);
    if (format == unknown_format) format = surfer_format;
    grid_output output;
    if (!show_outcome(ui, open_for_output(path, output))) return command_status::not_written;
    if (!show_outcome(ui,
                      write_grid(ui, header, std::move(output), grid, file_title, format, options)))
        return command_status::not_written;
    return command_status::done;
}

bool ask_tool_grid_name(platform& ui, std::string& path, std::string& file_title,
                        const std::string& title) {
    return ask_file_name(ui, path, file_title, save_mode, tool_grid_filter, tool_grid_extension,
                         title);
}

}  // namespace velmora
