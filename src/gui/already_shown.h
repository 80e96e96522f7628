#pragma once
#include "platform/command_status.h"

namespace velmora {

// The window acts on no command status: every way a command ends has already
// been shown to the user, in a message box or in the written file.
inline void already_shown(command_status) {}

}  // namespace velmora
