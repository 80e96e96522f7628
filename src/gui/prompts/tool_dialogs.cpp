/*
 * Wraps the open and save dialogs of the tools together with the checks that belong to them. A
 * chosen input must exist before it is read, and a chosen output must differ from the tool's
 * inputs before it is written. Failures are shown here, so callers just end their command.
 */
#include "prompts/tool_dialogs.h"

#include "commands/output_checks.h"
#include "grids/grid_reading.h"
#include "platform/file_dialogs.h"
#include "tools/tool_files.h"

namespace velmora {

[[nodiscard]] bool ask_existing_grid(platform& ui, std::string& path, const std::string& filter,
                                     const std::string& title) {
    // Works on a copy, so path keeps its old value when the dialog is cancelled or the file is
    // missing.
    std::string name = path;  // the file of the dialog's role, when the caller has one
    std::string file_title;
    if (!ask_file_name(ui, name, file_title, open_mode, filter, tool_grid_extension, title))
        return false;
    if (!ui.file_exists(name)) return show_outcome(ui, missing_input(name));
    path = name;
    return true;
}

[[nodiscard]] bool open_source_point_grid(platform& ui, value_grid& values, grid_header& header,
                                          std::string& path) {
    if (!ask_existing_grid(ui, path, tool_grid_filter, "Open source point grid file")) return false;
    return show_outcome(ui, read_grid(ui, values, header, "", path));
}

command_status save_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                              const std::string& title, const std::vector<std::string>& inputs,
                              const grid_metadata& records) {
    std::string path;
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, tool_grid_filter, tool_grid_extension,
                       title))
        return command_status::stopped;
    // Checked before the write, since writing over an input would destroy what the tool has read.
    for (const std::string& input : inputs)
        if (!show_outcome(ui, output_apart_from_input(input, path))) return command_status::stopped;
    grid_write_options how;
    how.metadata = records;
    const outcome written = write_tool_grid(ui, header, grid, path, file_title, how);
    // The call is made for its message; the status returned below already tells the caller about a
    // failure.
    static_cast<void>(show_outcome(ui, written));
    return written.status();
}

}  // namespace velmora
