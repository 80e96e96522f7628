#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/outcome.h"

namespace velmora {

// Writes the pieces one after the other from byte `offset` of the regular
// file `path`, which must exist
// (an output's temporary that another process made and fills around them),
// and brings them to the disk before answering. Never creates, truncates or
// follows a link; a refusal names the path and the system's description.
outcome write_bytes_at(const std::string& path, std::uintmax_t offset,
                       const std::vector<std::string>& pieces);

}  // namespace velmora
