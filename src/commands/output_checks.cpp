#include "commands/output_checks.h"

#include <filesystem>
#include <system_error>

namespace velmora {

outcome output_apart_from_input(const std::string& input, const std::string& output) {
    std::error_code error;
    if (!std::filesystem::equivalent(input, output, error)) return {};
    return outcome::refused(
        message_box{output + ": it is the input file " + input + " and is not written",
                    message_icon::critical, application_title});
}

outcome ending_display(progress_sink& progress, outcome said) {
    if (said.ok()) {
        progress.end_progress();
        return said;
    }
    return std::move(said).leaving(display_after::ended);
}

}  // namespace velmora
