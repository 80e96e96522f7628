/*
 * Flattens each message box to a single line of text and holds it in memory until take hands the
 * lines over and empties the list.
 */
#include "mpi/message_log.h"

#include <filesystem>
#include <system_error>

namespace velmora::mpi {

void message_log::show_message(const std::string& text, message_icon, const std::string& title) {
    std::string line;
    if (!title.empty() && title != application_title) line = title + ": ";
    line += text;
    // A box's line breaks are blanks on the one line of the report.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A titled box "Open" with the text "a\nb\n" is kept as "Open: a b", the trailing blank
    // dropped.
    lines_.push_back(line);
}

bool message_log::file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string message_log::take(const std::string& context) {
    std::string out;
    for (const std::string& line : lines_) out += "velmora-mpi: " + context + line + "\n";
    lines_.clear();
    return out;
}

}  // namespace velmora::mpi
