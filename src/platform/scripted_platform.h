#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmora {

// A platform for tests: dialogs and input boxes are answered from a script,
// and every call is recorded in the order it was made.
class scripted_platform final : public platform {
  public:
    struct event {
        enum class kind { message, file_dialog, input_box, question, progress, end_progress };
        kind what;
        std::string text;   // message text, input prompt, progress text
        std::string title;  // message or dialog title
        message_icon icon = message_icon::none;
        int position = 0;  // progress position
        bool visible = false;
        file_request request;  // for file dialogs
    };

    // Queue the next answers. A dialog or prompt with nothing queued is cancelled.
    void answer_file(std::string path);
    void cancel_file();
    void fail_file(std::string error);
    void answer_input(std::string text);
    void cancel_input();
    // Answers the next Yes/No/Cancel question; one with nothing queued is cancelled.
    void answer_question(question_answer answer);

    void show_message(const std::string& text, message_icon icon,
                      const std::string& title = {}) override;
    file_choice ask_file(const file_request& request) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override;
    [[nodiscard]] bool file_exists(const std::string& path) override;
    [[nodiscard]] question_answer ask_yes_no_cancel(const std::string& text,
                                                    const std::string& title = {}) override;
    void show_progress(const std::string& text, int position, bool visible) override;
    void end_progress() override;
    // Warnings are kept apart from the events: they interrupt nothing.
    void show_warning(const std::string& text) override { warnings_.push_back(text); }

    const std::vector<event>& events() const { return events_; }
    const std::vector<std::string>& warning_texts() const { return warnings_; }
    // Only the message boxes, in order.
    std::vector<event> messages() const;
    std::vector<std::string> message_texts() const;
    // The texts of the questions asked, in order.
    std::vector<std::string> question_texts() const;
    // The display as it stands after the last call.
    const std::string& status_text() const { return status_; }
    int gauge() const { return gauge_; }
    [[nodiscard]] bool bar_visible() const { return visible_; }
    void clear() { events_.clear(); }
    [[nodiscard]] bool script_used_up() const {
        return files_.empty() && inputs_.empty() && questions_.empty();
    }

  private:
    std::vector<event> events_;
    std::vector<std::string> warnings_;
    std::deque<file_choice> files_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<question_answer> questions_;
    std::string status_;
    int gauge_ = 0;
    bool visible_ = false;
};

}  // namespace velmora
