#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmora::mpi {

// The platform of one process of the multi-machine program: nothing is
// shown while it works; the message boxes are kept, one line each, for the
// process to report under the name of the part of the work that raised
// them. The project's Open is answered without a dialog; no input box is.
class message_log final : public platform {
  public:
    void show_message(const std::string& text, message_icon icon,
                      const std::string& title = {}) override;
    file_choice ask_file(const file_request&) override { return {}; }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    [[nodiscard]] bool file_exists(const std::string& path) override;
    void show_progress(const std::string&, int, bool) override {}
    void end_progress() override {}

    [[nodiscard]] bool empty() const { return lines_.empty(); }
    // The messages kept so far, each line led by `context`, and forgotten.
    std::string take(const std::string& context);

  private:
    std::vector<std::string> lines_;
};

}  // namespace velmora::mpi
