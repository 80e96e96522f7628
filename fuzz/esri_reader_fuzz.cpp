// Fuzzes the ESRI ASCII grid reader: read_grid on a file named *.asc.
#include <cstddef>
#include <cstdint>

#include "grid_read_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzzing::read_grid_and_check("input.asc", data, size);
    return 0;
}
