// Fuzzes the GeoTIFF reader (GDAL behind our checks): read_grid on a file
// named *.tif.
#include <cstddef>
#include <cstdint>

#include "grid_read_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzzing::read_grid_and_check("input.tif", data, size);
    return 0;
}
