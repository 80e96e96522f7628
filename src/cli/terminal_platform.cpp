#include "cli/terminal_platform.h"

#include <filesystem>
#include <set>
#include <string_view>

#include "cli/terminal_text.h"

namespace velmora::cli {

namespace {

// "Erase to the end of the line" of ANSI terminals, after a carriage return.
constexpr const char* erase_line = "\r\033[K";

// A common dialog hands back full paths; a name typed without an ending gets
// the default extension when saving, as the dialog adds it. The extension
// may be given with its dot (".ASC") or without ("grd").
std::string dialog_path(const std::string& answer, const file_request& request) {
    std::filesystem::path path(answer);
    std::string_view extension = request.default_extension;
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (request.mode == 2 && !extension.empty() && !path.has_extension() && path.has_filename())
        path += "." + std::string(extension);
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return (ec ? path : full).string();
}

constexpr std::string_view saving_status = "Save file: ";

// What a path names when it is there but is no regular file.
const char* not_a_file(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder, not a file";
        case std::filesystem::file_type::fifo:
            return "a named pipe (FIFO), not a file";
        case std::filesystem::file_type::socket:
            return "a socket, not a file";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device, not a file";
        default:
            return nullptr;
    }
}

}  // namespace

terminal_platform::terminal_platform(std::ostream& err, settings how, clock_function clock)
    : err_(err), how_(how), clock_(std::move(clock)), started_(clock_()) {}

terminal_platform::~terminal_platform() { clear_line(); }

double terminal_platform::steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void terminal_platform::queue_file_answer(std::string path) { files_.push_back(std::move(path)); }

void terminal_platform::queue_input_answer(std::string text) { inputs_.push_back(std::move(text)); }

void terminal_platform::show_message(const std::string& text, message_icon,
                                     const std::string& title) {
    clear_line();
    // In the window the status bar names the file being saved beside the
    // box; a line of its own has to name it itself.
    const bool name_it = !saving_.empty() && text.find(saving_) == std::string::npos;
    err_ << terminal_message(name_it ? saving_ + ": " + text : text, title) << std::flush;
    last_draw_.reset();  // the next progress call redraws the line at once
}

question_answer terminal_platform::ask_yes_no_cancel(const std::string& text,
                                                     const std::string& title) {
    show_message(text, message_icon::question, title);
    return question_answer::cancel;
}

file_choice terminal_platform::ask_file(const file_request& request) {
    if (files_.empty()) return {file_choice::outcome::cancelled, {}, {}};
    std::string answer = std::move(files_.front());
    files_.pop_front();
    return {file_choice::outcome::chosen, dialog_path(answer, request), {}};
}

std::optional<std::string> terminal_platform::input_box(const std::string&, const std::string&,
                                                        const std::string&) {
    if (inputs_.empty()) return std::nullopt;
    std::string answer = std::move(inputs_.front());
    inputs_.pop_front();
    return answer;
}

bool terminal_platform::file_exists(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_regular_file(status)) return true;
    // The command goes on to say the file does not exist; the line before
    // says what the path names instead.
    if (const char* what = not_a_file(status.type()); what && told_.insert(path).second)
        show_message(path + ": " + what, message_icon::exclamation);
    return false;
}

void terminal_platform::show_progress(const std::string& text, int position, bool visible) {
    if (!visible || text.empty())
        saving_.clear();
    else if (text.rfind(saving_status, 0) == 0)
        saving_ = text.substr(saving_status.size());
    if (how_.progress_lines) {
        if (!visible || text.empty()) return;
        std::string step = progress_step_line(text, position);
        if (step == last_step_) return;
        err_ << step << std::flush;
        last_step_ = std::move(step);
        return;
    }
    if (!how_.progress) return;
    if (!visible || text.empty()) {
        clear_line();
        return;
    }
    const double now = clock_();
    if (line_shown_ && last_draw_ && now - *last_draw_ < how_.redraw_interval) return;
    err_ << erase_line << progress_line(text, position, now - started_, how_.width) << std::flush;
    line_shown_ = true;
    last_draw_ = now;
}

void terminal_platform::end_progress() {
    saving_.clear();
    clear_line();
}

void terminal_platform::show_warning(const std::string& text) {
    clear_line();
    err_ << warning_line(text) << '\n' << std::flush;
    last_draw_.reset();
}

void terminal_platform::clear_line() {
    if (!line_shown_) return;
    err_ << erase_line << std::flush;
    line_shown_ = false;
    last_draw_.reset();
}

}  // namespace velmora::cli
