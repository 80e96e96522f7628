#pragma once
#include <string>

#include "platform/outcome.h"

namespace velmora {

// Refused, with a message naming both, when output is the very file input is
// (by identity: another spelling or link of it counts): an input is never
// written.
outcome output_apart_from_input(const std::string& input, const std::string& output);

// The display of a command that ends here: ended at once after a success,
// after the messages of a refusal.
outcome ending_display(progress_sink& progress, outcome said);

}  // namespace velmora
