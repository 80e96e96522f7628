/*
 * Asks for a file through the platform's dialog, and cuts paths and delimited texts into pieces. A
 * chosen path passes through file_name_of to give the title, while split_text finds its delimiter
 * with same_ignoring_case.
 */
#include "platform/file_dialogs.h"

#include <cctype>

#include "platform/ascii_case.h"

namespace velmora {

[[nodiscard]] bool ask_file_name(platform& ui, std::string& name, std::string& file_title, int mode,
                                 const std::string& filter, const std::string& default_extension,
                                 const std::string& title) {
    file_request request;
    request.mode = mode;
    request.filter = filter;
    request.title = mode == save_mode ? "Save data file" : "Open data file";
    if (!title.empty()) request.title = title;
    request.default_extension = default_extension;
    // The caller's name goes in as the proposal, so it must hold a meaningful value before the
    // call.
    request.proposed_name = name;

    file_choice choice = ui.ask_file(request);
    switch (choice.result) {
        case file_choice::outcome::chosen:
            name = choice.path;
            file_title = file_name_of(choice.path);
            return true;
        case file_choice::outcome::cancelled:
            return false;
        case file_choice::outcome::failed:
            ui.show_message(choice.error, message_icon::none);
            return false;
    }
    return false;
}

std::string file_name_of(std::string_view path) {
    auto cut = path.find_last_of("/\\");
    if (cut == std::string_view::npos) return std::string(path);
    return std::string(path.substr(cut + 1));
}

int split_text(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts) {
    parts.clear();
    if (text.empty()) {
        parts.assign(2, std::string());
        return 0;
    }
    // An empty delimiter would match without moving i, and the loop below would never end.
    if (delimiter.empty()) {
        parts.emplace_back(text);
        return 1;
    }
    std::size_t start = 0;
    std::size_t i = 0;
    while (i + delimiter.size() <= text.size()) {
        if (same_ignoring_case(text.substr(i, delimiter.size()), delimiter)) {
            parts.emplace_back(text.substr(start, i - start));
            // Skipping the whole match keeps matches from overlapping: "aaa" cut at "aa" gives ""
            // and "a".
            i += delimiter.size();
            start = i;
        } else {
            ++i;
        }
    }
    // The rest is added even when empty, so "a,b," cut at "," gives three parts.
    parts.emplace_back(text.substr(start));
    return static_cast<int>(parts.size());
}

}  // namespace velmora
