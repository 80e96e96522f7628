#pragma once
#include <optional>
#include <string>

#include "platform/platform.h"

namespace velmora {

// Asks for a number in the input box (empty title, no default) until the
// answer is a decimal number or empty. An empty answer, a cancelled box
// included, gives nullopt; any other answer that is not a number, or a
// number beyond the single-precision range, brings the box back without a
// message. The number comes back rounded to single precision.
std::optional<float> ask_single_number(platform& ui, const std::string& prompt);

// The answer ask_single_number takes from text, or nullopt when it would
// bring the box back.
std::optional<float> single_number_of(const std::string& text);

}  // namespace velmora
