#pragma once
#include <cstddef>

namespace velmora {

// How the data part of an ESRI or Surfer text grid is read. The values and
// refusals are the same whatever is chosen.
struct grid_read_options {
    // Threads parsing blocks of the file: 0 the machine's, 1 one pass.
    int threads = 0;
    // Bytes per block; 0 a default of 1 MiB with one pass for files below
    // a few blocks. Set, it splits even a small file (tests do that).
    std::size_t block_bytes = 0;
};

}  // namespace velmora
