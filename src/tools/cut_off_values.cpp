#include "tools/cut_off_values.h"

namespace velmora {

void cut_off_values(value_grid& values, grid_header& header, float threshold, float replacement) {
    if (static_cast<float>(header.zmin) > replacement) header.zmin = replacement;
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        float* row = values.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c)
            if (row[c] < threshold) row[c] = replacement;
    }
}

}  // namespace velmora
