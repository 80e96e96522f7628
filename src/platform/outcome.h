#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/command_status.h"
#include "platform/platform.h"

namespace velmora {

// How the progress display is left once a refusal's messages have been seen:
// as the work left it, emptied with the bar still visible, or ended.
enum class display_after { as_is, emptied, ended };

// One message box: its text, its icon and its title (empty: the
// application's title).
struct message_box {
    std::string text;
    message_icon icon = message_icon::none;
    std::string title;
    bool operator==(const message_box&) const = default;
};

// How a step that can be refused ended: a success or a refusal (how the
// command ends: stopped, or not_written when only the output failed), with
// the message boxes it has to show in order (a refusal's reason last; a
// success may carry notes on the way) and how the display is left after
// them. The grid readers and writers and the commands return it instead of
// showing anything; the caller that talks to the user shows it with
// show_outcome, so the window and the batch tool say the same words in the
// same order.
class [[nodiscard]] outcome {
  public:
    outcome() = default;  // a success with nothing to say

    static outcome refused(std::string text, display_after after = display_after::as_is) {
        return refused(message_box{std::move(text), message_icon::none, {}}, after);
    }
    static outcome refused(message_box box, display_after after = display_after::as_is) {
        outcome o;
        o.status_ = command_status::stopped;
        o.messages_.push_back(std::move(box));
        o.after_ = after;
        return o;
    }

    // A refusal whose reason has been said already (by a row source, or by
    // the user who cancelled): no message of its own.
    static outcome stopped(display_after after = display_after::as_is) {
        outcome o;
        o.status_ = command_status::stopped;
        o.after_ = after;
        return o;
    }

    [[nodiscard]] bool ok() const { return status_ == command_status::done; }
    // done, or how the refusal ends the command.
    [[nodiscard]] command_status status() const { return status_; }
    const std::vector<message_box>& messages() const { return messages_; }
    // The reason of a refusal (its last message); empty for a success.
    [[nodiscard]] std::string reason() const {
        return !ok() && !messages_.empty() ? messages_.back().text : std::string{};
    }
    display_after after() const { return after_; }

    // A result written that may mislead: said after the messages, without a
    // dialog (platform::show_warning).
    void warn(std::string text) { warnings_.push_back(std::move(text)); }
    const std::vector<std::string>& warnings() const { return warnings_; }

    // A message on the way: the step goes on.
    void note(std::string text, message_icon icon = message_icon::none) {
        messages_.push_back({std::move(text), icon, {}});
    }
    // What a following step said: its messages after these, its ending.
    outcome& then(outcome later) {
        for (message_box& box : later.messages_) messages_.push_back(std::move(box));
        for (std::string& w : later.warnings_) warnings_.push_back(std::move(w));
        status_ = later.status_;
        after_ = later.after_;
        return *this;
    }
    // The same outcome with the display left as `how` says.
    [[nodiscard]] outcome leaving(display_after how) && {
        after_ = how;
        return std::move(*this);
    }
    // A refusal that ends the command as `ending` says (a success stays one).
    [[nodiscard]] outcome ending(command_status ending) && {
        if (!ok()) status_ = ending;
        return std::move(*this);
    }

  private:
    command_status status_ = command_status::done;
    std::vector<message_box> messages_;
    std::vector<std::string> warnings_;
    display_after after_ = display_after::as_is;
};

// Shows an outcome's message boxes in order, leaves the progress display as
// it says, then gives its warnings. True when it is a success.
[[nodiscard]] inline bool show_outcome(platform& ui, const outcome& o) {
    for (const message_box& box : o.messages()) ui.show_message(box.text, box.icon, box.title);
    if (o.after() == display_after::emptied) ui.show_progress("", 0, true);
    if (o.after() == display_after::ended) ui.end_progress();
    for (const std::string& w : o.warnings()) ui.show_warning(w);
    return o.ok();
}

// As show_outcome, answering how the command ended.
[[nodiscard]] inline command_status show_ending(platform& ui, const outcome& o) {
    static_cast<void>(show_outcome(ui, o));
    return o.status();
}

}  // namespace velmora
