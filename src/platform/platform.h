#pragma once
#include <optional>
#include <string>

#include "platform/progress_sink.h"
#include "platform/warning_text.h"

namespace velmora {

inline constexpr const char* application_title = "VELMORA";

enum class message_icon { none, critical, exclamation, information, question };

// What a command asks of a file dialog: to open an existing file
// (open_mode), or to save (save_mode, with a warning before an existing file
// is overwritten).
struct file_request {
    int mode = 1;
    std::string filter;             // "Description|pattern|Description|pattern"
    std::string default_extension;  // appended when the user types a name without one
    std::string title;              // the dialog's caption, already defaulted by the caller
    std::string proposed_name;
};

// The user's answer to a question with Yes, No and Cancel buttons.
enum class question_answer { yes, no, cancel };

struct file_choice {
    enum class outcome { chosen, cancelled, failed };
    outcome result = outcome::cancelled;
    std::string path;   // full path when chosen
    std::string error;  // the platform's description when failed
};

// Everything a command needs from the desktop: message boxes, the common file
// dialog, the input box, the file-exists test, the progress display and the
// warnings. The
// window, the batch tool and the tests each supply their own.
class platform : public progress_sink {
  public:
    // A modal message box with an OK button. An empty title shows the
    // application's title.
    virtual void show_message(const std::string& text, message_icon icon,
                              const std::string& title = {}) = 0;
    virtual file_choice ask_file(const file_request& request) = 0;
    // A modal prompt with a text field; nullopt when cancelled.
    virtual std::optional<std::string> input_box(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& default_text) = 0;
    [[nodiscard]] virtual bool file_exists(const std::string& path) = 0;
    // A modal question with Yes, No and Cancel buttons. A platform that has
    // no one to ask answers cancel, which keeps what the question is about.
    [[nodiscard]] virtual question_answer ask_yes_no_cancel(const std::string& text,
                                                            const std::string& title = {}) {
        static_cast<void>(text);
        static_cast<void>(title);
        return question_answer::cancel;
    }
    // A result was written but may mislead (see warning_text.h): no dialog,
    // the work goes on. The batch tool writes it to standard error, the
    // window to its status bar; a platform with no one to tell drops it.
    virtual void show_warning(const std::string& text) { static_cast<void>(text); }
};

}  // namespace velmora
