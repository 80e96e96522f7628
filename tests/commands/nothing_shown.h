#pragma once
#include "platform/scripted_platform.h"

namespace velmora::testing {

// True when a command function put up anything but the progress display: a
// message box, a dialog, an input box, a question or a warning.
inline bool showed_anything(const scripted_platform& ui) {
    for (const scripted_platform::event& e : ui.events())
        if (e.what != scripted_platform::event::kind::progress &&
            e.what != scripted_platform::event::kind::end_progress)
            return true;
    return false;
}

}  // namespace velmora::testing
