#include "commands/output_checks.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace velmora {

bool output_apart_from_input(platform& ui, const std::string& input, const std::string& output) {
    std::error_code error;
    if (!std::filesystem::equivalent(input, output, error)) return true;
    ui.show_message(output + ": it is the input file " + input + " and is not written",
                    message_icon::critical, application_title);
    return false;
}

}  // namespace velmora
