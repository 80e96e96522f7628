#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::fuzzing {

// Writes the input to a scratch file of the given name (whose ending picks
// the reader), reads it with read_grid through a scripted platform and aborts
// when the outcome breaks the reader's promises: a failure must be shown in
// a message box and leave no large grid behind; a success must give a grid
// of the header's size holding only finite values, with the progress display
// left empty at gauge 0.
void read_grid_and_check(const std::string& file_name, const std::uint8_t* data, std::size_t size);

}  // namespace velmora::fuzzing
