/*
 * Turns a file name typed on the command line into an absolute path; saved_name adds a missing
 * ending first and then goes through opened_name.
 */
#include "cli/chosen_names.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace velmora::cli {

std::string opened_name(const std::string& answer) {
    const std::filesystem::path path(answer);
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    // If no absolute path can be made, the name goes on as typed and nothing is thrown.
    return (ec ? path : full).string();
}

std::string saved_name(const std::string& answer, const std::string& default_extension) {
    std::filesystem::path path(answer);
    std::string_view extension = default_extension;
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    // "out" with ".ASC" or "ASC" becomes "out.ASC"; "out.v2" already counts as having an ending
    // and stays.
    if (!extension.empty() && !path.has_extension() && path.has_filename())
        path += "." + std::string(extension);
    return opened_name(path.string());
}

}  // namespace velmora::cli
