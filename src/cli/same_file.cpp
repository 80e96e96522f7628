/*
 * Asks the filesystem about identity, so a relative path, a link and a full path to one file all
 * match; an output that does not exist yet matches nothing.
 */
#include "cli/same_file.h"

#include <filesystem>

namespace velmora::cli {

std::string input_written_over(const std::string& output,
                               std::initializer_list<std::string> inputs) {
    std::error_code ec;
    if (!std::filesystem::exists(output, ec)) return {};
    for (const std::string& input : inputs) {
        if (input.empty()) continue;
        if (std::filesystem::equivalent(input, output, ec) && !ec) return input;
    }
    return {};
}

}  // namespace velmora::cli
