/*
 * Flattens the source cells of a grid into one list of columns with row offsets, so that a row's
 * sources are the stretch between two neighbouring offsets.
 */
#include "engine/source_list.h"

#include "engine/cone_arithmetic.h"
#include "engine/source_codes.h"

namespace velmora {

void source_list::build(const coded_grid& sources, const value_grid& dem,
                        const grid_header& header) {
    starts_.assign(static_cast<std::size_t>(header.nrows) + 1, 0);
    cols_.clear();
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        const std::int32_t* codes = sources.codes.row(r);
        const float* ground = dem.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            if (is_source_code(codes[c]) && !is_nodata_cell(ground[c], header.nodata)) {
                cols_.push_back(c);
            }
        }
        // A row without sources repeats the offset before it: rows with 2, 0 and 3 sources give 0,
        // 2, 2, 5.
        starts_[static_cast<std::size_t>(r) + 1] = cols_.size();
    }
}

}  // namespace velmora
