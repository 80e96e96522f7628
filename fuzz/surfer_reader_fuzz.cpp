// Fuzzes the Surfer ASCII grid reader: read_grid on a file named *.grd.
#include <cstddef>
#include <cstdint>

#include "grid_read_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzzing::read_grid_and_check("input.grd", data, size);
    return 0;
}
