/*
 * Guards inputs from being overwritten and settles how the progress display ends, for commands
 * that read one file and write another.
 */
#include "commands/output_checks.h"

#include <filesystem>
#include <system_error>

#include "platform/file_dialogs.h"
#include "tools/tool_files.h"

namespace velmora {

outcome output_apart_from_input(const std::string& input, const std::string& output) {
    std::error_code error;
    // The overload with an error code does not throw and gives false on failure, so an output that
    // does not exist yet counts as apart from the input.
    if (!std::filesystem::equivalent(input, output, error)) return {};
    return outcome::refused(
        message_box{output + ": it is the input file " + input + " and is not written",
                    message_icon::critical, application_title});
}

outcome write_apart_from_input(outcome said, progress_sink& progress, const grid_header& header,
                               const coded_grid& grid, const std::string& input,
                               const std::string& output, const grid_write_options& options) {
    if (!said.then(output_apart_from_input(input, output)).ok()) return said;
    said.then(write_tool_grid(progress, header, grid, output, file_name_of(output), options));
    return ending_display(progress, std::move(said));
}

outcome ending_display(progress_sink& progress, outcome said) {
    // A success closes the display now; a refusal leaves it to be ended after its messages.
    if (said.ok()) {
        progress.end_progress();
        return said;
    }
    return std::move(said).leaving(display_after::ended);
}

}  // namespace velmora
