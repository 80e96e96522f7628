#include "tools/cut_off_values.h"

#include "grids/grid_layouts.h"

namespace velmora {

void cut_off_values(value_grid& values, grid_header& header, float threshold, float replacement,
                    bool keep_nodata) {
    if (static_cast<float>(header.zmin) > replacement) header.zmin = replacement;
    // The empty cells as the writers tell them: the NODATA value in single
    // precision.
    const float empty = single_nodata(header.nodata);
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        float* row = values.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c)
            if (row[c] < threshold && !(keep_nodata && row[c] == empty)) row[c] = replacement;
    }
}

}  // namespace velmora
