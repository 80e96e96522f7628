#include "engine/fast/walk_tables.h"

#include <algorithm>
#include <limits>

#include "engine/cone_arithmetic.h"
#include "engine/fast/largest_contribution.h"

namespace velmora {

walk_tables::walk_tables(const cone_setup& setup, const grid_header& header,
                         const lowest_ground_pyramid& ground) {
    if (keeps_largest(setup.mode) || setup.mode == cone_mode::reach_angle) {
        strip_floors.assign(ground.at(0).lowest.size(), -std::numeric_limits<float>::infinity());
        block_floors.assign(ground.at(1).lowest.size(), -std::numeric_limits<float>::infinity());
    }
    squared_offsets.resize(
        static_cast<std::size_t>(std::max<std::int32_t>(0, 2 * header.ncols - 1)));
    for (std::int32_t o = 1 - header.ncols; o < header.ncols; ++o) {
        const double gx = cell_offset(o, 0, header.dx);
        squared_offsets[static_cast<std::size_t>(o + header.ncols - 1)] = gx * gx;
    }
}

}  // namespace velmora
