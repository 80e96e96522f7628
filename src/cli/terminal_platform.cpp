#include "cli/terminal_platform.h"

#include <filesystem>
#include <set>
#include <string_view>

#include "cli/terminal_text.h"
#include "platform/file_kind.h"

namespace velmora::cli {

namespace {

// "Erase to the end of the line" of ANSI terminals, after a carriage return.
constexpr const char* erase_line = "\r\033[K";

constexpr std::string_view saving_status = "Save file: ";

}  // namespace

terminal_platform::terminal_platform(std::ostream& err, settings how, clock_function clock)
    : err_(err), how_(how), clock_(std::move(clock)), started_(clock_()) {}

terminal_platform::~terminal_platform() { clear_line(); }

double terminal_platform::steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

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

file_choice terminal_platform::ask_file(const file_request&) {
    return {file_choice::outcome::cancelled, {}, {}};
}

std::optional<std::string> terminal_platform::input_box(const std::string&, const std::string&,
                                                        const std::string&) {
    return std::nullopt;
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
