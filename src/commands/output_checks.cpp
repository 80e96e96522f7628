#include "commands/output_checks.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tools/tool_files.h"

namespace velmora {

bool output_apart_from_input(platform& ui, const std::string& input, const std::string& output) {
    std::error_code error;
    if (!std::filesystem::equivalent(input, output, error)) return true;
    ui.show_message(output + ": it is the input file " + input + " and is not written",
                    message_icon::critical, application_title);
    return false;
}

command_status save_tool_grid(platform& ui, const grid_header& header, const coded_grid& grid,
                              const std::string& title, const std::vector<std::string>& inputs) {
    std::string path;
    std::string file_title;
    if (!ask_tool_grid_name(ui, path, file_title, title)) return command_status::stopped;
    for (const std::string& input : inputs)
        if (!output_apart_from_input(ui, input, path)) return command_status::stopped;
    return write_tool_grid(ui, header, grid, path, file_title);
}

}  // namespace velmora
