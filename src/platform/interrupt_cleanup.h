#pragma once
#include <string>

namespace velmora {

// Temporaries that an interrupted program removes on its way out. On the
// first registration the handlers for SIGINT, SIGTERM and SIGHUP are put in
// place (only for the signals still at their default action: a program
// started under nohup keeps ignoring SIGHUP); a handler unlinks every
// registered temporary and then lets the signal end the program as it would
// have. Answers a slot for release_on_interrupt, or -1 when every slot is
// taken (the temporary is then only removed on an orderly exit).
[[nodiscard]] int remove_on_interrupt(const std::string& absolute_path) noexcept;

// The temporary was renamed or removed: a later signal leaves that name alone.
void release_on_interrupt(int slot) noexcept;

}  // namespace velmora
