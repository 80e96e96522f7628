// Fuzzes read_grid on a file of neither known ending, which is tried as a
// Surfer grid first and as an ESRI grid when the Surfer header is refused.
#include <cstddef>
#include <cstdint>

#include "grid_read_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzzing::read_grid_and_check("input.dat", data, size);
    return 0;
}
