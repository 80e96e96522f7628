/*
 * Stands in for a user interface in timed loops: messages and progress are dropped and requests
 * return at once, so a failure shows only in what the caller gets back.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/platform.h"

namespace velmora::bench {

// A platform that shows nothing and answers every question with "no".
class quiet_platform final : public platform {
  public:
    void show_message(const std::string&, message_icon, const std::string&) override {}
    file_choice ask_file(const file_request&) override { return {}; }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    // The disk is not consulted, so this holds even for a path that exists.
    bool file_exists(const std::string&) override { return false; }
    void show_progress(const std::string&, int, bool) override {}
    void end_progress() override {}
};

}  // namespace velmora::bench
