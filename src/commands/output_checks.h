#pragma once
#include <string>

#include "platform/platform.h"

namespace velmora {

// False, with a message naming both, when output is the very file input is
// (by identity: another spelling or link of it counts): an input is never
// written.
[[nodiscard]] bool output_apart_from_input(platform& ui, const std::string& input,
                                           const std::string& output);

}  // namespace velmora
