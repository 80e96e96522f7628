/*
 * Plays the user's part from a script: a test queues answers first, then the code under test calls
 * the dialogs, which take them from the front. Files, inputs and questions have separate queues,
 * so order counts only within one kind. A dialog call is recorded before its answer is looked up,
 * so one that falls back to cancel still shows in the events. Progress calls also overwrite the
 * current display state.
 */
#include "platform/scripted_platform.h"

#include <filesystem>

namespace velmora {

void scripted_platform::answer_file(std::string path) {
    files_.push_back({file_choice::outcome::chosen, std::move(path), {}});
}

void scripted_platform::cancel_file() {
    files_.push_back({file_choice::outcome::cancelled, {}, {}});
}

void scripted_platform::fail_file(std::string error) {
    files_.push_back({file_choice::outcome::failed, {}, std::move(error)});
}

void scripted_platform::answer_input(std::string text) { inputs_.push_back(std::move(text)); }

// A queued nullopt takes its turn like any answer, so a cancel can stand between two texts; an
// empty text is an answer, not a cancel.
void scripted_platform::cancel_input() { inputs_.push_back(std::nullopt); }

void scripted_platform::show_message(const std::string& text, message_icon icon,
                                     const std::string& title) {
    // The title is recorded as the user would see it: an empty one becomes "VELMORA".
    event e{event::kind::message, text, title.empty() ? application_title : title, icon};
    events_.push_back(std::move(e));
}

file_choice scripted_platform::ask_file(const file_request& request) {
    event e{event::kind::file_dialog, {}, request.title};
    e.request = request;
    events_.push_back(std::move(e));
    if (files_.empty()) return {file_choice::outcome::cancelled, {}, {}};
    // Copied before the pop, which destroys the element that front refers to.
    file_choice answer = files_.front();
    files_.pop_front();
    return answer;
}

std::optional<std::string> scripted_platform::input_box(const std::string& prompt,
                                                        const std::string& title,
                                                        const std::string&) {
    // The default text is neither recorded nor used as an answer: with nothing queued the prompt
    // is cancelled, not accepted as proposed.
    events_.push_back({event::kind::input_box, prompt, title});
    if (inputs_.empty()) return std::nullopt;
    auto answer = inputs_.front();
    inputs_.pop_front();
    return answer;
}

void scripted_platform::answer_question(question_answer answer) { questions_.push_back(answer); }

question_answer scripted_platform::ask_yes_no_cancel(const std::string& text,
                                                     const std::string& title) {
    events_.push_back({event::kind::question, text, title.empty() ? application_title : title,
                       message_icon::question});
    if (questions_.empty()) return question_answer::cancel;
    const question_answer answer = questions_.front();
    questions_.pop_front();
    return answer;
}

std::vector<std::string> scripted_platform::question_texts() const {
    std::vector<std::string> texts;
    for (const event& e : events_)
        if (e.what == event::kind::question) texts.push_back(e.text);
    return texts;
}

// Asks the real disk, not the script, and leaves no event. A folder answers false, and so does a
// path that cannot be examined, since the error code overload does not throw.
bool scripted_platform::file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void scripted_platform::show_progress(const std::string& text, int position, bool visible) {
    status_ = text;
    gauge_ = position;
    visible_ = visible;
    event e{event::kind::progress, text};
    e.position = position;
    e.visible = visible;
    events_.push_back(std::move(e));
}

void scripted_platform::end_progress() {
    status_.clear();
    gauge_ = 0;
    visible_ = false;
    // The event's own defaults, position 0 and not visible, match the state set above.
    events_.push_back({event::kind::end_progress});
}

std::vector<scripted_platform::event> scripted_platform::messages() const {
    std::vector<event> out;
    for (const auto& e : events_)
        if (e.what == event::kind::message) out.push_back(e);
    return out;
}

std::vector<std::string> scripted_platform::message_texts() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.what == event::kind::message) out.push_back(e.text);
    return out;
}

}  // namespace velmora
