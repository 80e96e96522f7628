#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "platform/platform.h"

namespace velmora::cli {

// The platform of the batch tool. Message boxes are written to the error
// stream, one per box. The commands take their file names and numbers from
// the command line; a dialog or an input box, which no one is there to
// answer, is cancelled as a user closing it would. When progress is wanted (the
// error stream is a terminal and --quiet was not given) the status text and
// gauge are one line that rewrites itself; with --progress=lines every step
// is a line of its own (see progress_step_line); otherwise progress shows
// nothing. A message shown while the status names a file being saved is
// written after that file's name, and a path that is there but is no file
// (a folder, a named pipe) is said to be what it is when its existence is asked.
class terminal_platform final : public platform {
  public:
    using clock_function = std::function<double()>;  // seconds, any fixed origin

    struct settings {
        bool progress = false;
        bool progress_lines = false;  // one line per step instead of the self-updating line
        int width = 0;                // terminal columns for the progress line; 0: no cut
        // Seconds between two redraws of the progress line; the first call and
        // a change of bar visibility always draw.
        double redraw_interval = 0.1;
    };

    terminal_platform(std::ostream& err, settings how, clock_function clock = steady_seconds);
    ~terminal_platform() override;
    terminal_platform(const terminal_platform&) = delete;
    terminal_platform& operator=(const terminal_platform&) = delete;

    void show_message(const std::string& text, message_icon icon,
                      const std::string& title = {}) override;
    file_choice ask_file(const file_request& request) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override;
    [[nodiscard]] bool file_exists(const std::string& path) override;
    // No one answers at a terminal: the question is written as a message and
    // answered Cancel, so nothing is discarded.
    [[nodiscard]] question_answer ask_yes_no_cancel(const std::string& text,
                                                    const std::string& title = {}) override;
    void show_progress(const std::string& text, int position, bool visible) override;
    void end_progress() override;
    // One line on the error stream: "Warning: " and the text.
    void show_warning(const std::string& text) override;

    static double steady_seconds();

  private:
    void clear_line();

    std::ostream& err_;
    settings how_;
    clock_function clock_;
    double started_;
    std::optional<double> last_draw_;
    bool line_shown_ = false;
    std::string last_step_;  // the last step line written, not repeated
    std::string saving_;          // the file a "Save file: " status names, while it shows
    std::set<std::string> told_;  // paths already said to be no file
};

}  // namespace velmora::cli
