#pragma once
#include <initializer_list>
#include <string>

namespace velmora::cli {

// The first of the inputs that is the same file as output (by identity, not
// by spelling), or an empty text. Inputs that are empty or missing are skipped.
std::string input_written_over(const std::string& output,
                               std::initializer_list<std::string> inputs);

}  // namespace velmora::cli
