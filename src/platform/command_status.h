#pragma once

namespace velmora {

// How a command ended, for callers that act on it (the batch tool's exit
// status). The window ignores it: every way out has already been shown to the
// user in a message box or in the written file.
enum class [[nodiscard]] command_status{
    done,         // the command did its job, possibly after a message on the way
    stopped,      // it ended early because of a message (refused input, cancelled dialog)
    not_written,  // it computed its result but the output file could not be written
};

}  // namespace velmora
