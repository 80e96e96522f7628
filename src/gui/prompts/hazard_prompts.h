#pragma once
#include <optional>
#include <string>

#include "commands/program_state.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Hazard...": asks for the release rate, the cone slope's
// distribution, the energy thresholds, the matrix (Cancel: the Swiss
// staircase) and the class grid to write, then writes the passage
// frequencies of the project beside the class grid (its name with
// "_frequency", and a file per threshold: project_passage_frequency, the
// request checked before the window's fields) and the classes
// (hazard_classes_file). The class grid's
// path when both were written, to be mapped; nothing after a message or a
// cancelled prompt.
std::optional<std::string> hazard_prompts(program_state& state, platform& ui);

}  // namespace velmora
