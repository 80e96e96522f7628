#pragma once
#include <new>
#include <stdexcept>

#include "platform/command_status.h"
#include "platform/outcome.h"
#include "platform/platform.h"

namespace velmora {

inline constexpr const char* grids_memory_message = "Not enough memory for the grids!";

// Runs the steps of a command so that grids too large for the memory end the
// command with a message instead of leaving it as an exception: give_back
// releases what the command took, so the window can go on with smaller work,
// then the message is shown and the progress display ended.
template <class Steps, class GiveBack>
command_status run_within_memory(platform& ui, Steps steps, GiveBack give_back) {
    try {
        return steps();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    give_back();
    ui.show_message(grids_memory_message, message_icon::critical);
    ui.end_progress();
    return command_status::stopped;
}

// Runs steps that answer an outcome so that grids too large for the memory
// end them with the same refusal (the message, then the display ended);
// what the steps held goes with the unwinding.
template <class Steps>
outcome within_memory(Steps steps) {
    try {
        return steps();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return outcome::refused(message_box{grids_memory_message, message_icon::critical, {}},
                            display_after::ended);
}

// As above, with give_back releasing what the command took (grids it keeps
// beyond the steps) before the refusal is answered.
template <class Steps, class GiveBack>
outcome within_memory(Steps steps, GiveBack give_back) {
    bool finished = false;
    outcome said = within_memory([&] {
        outcome ended = steps();
        finished = true;
        return ended;
    });
    if (!finished) give_back();
    return said;
}

}  // namespace velmora
