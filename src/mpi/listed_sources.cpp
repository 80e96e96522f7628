#include "mpi/listed_sources.h"

#include <algorithm>

namespace velmora::mpi {

listed_sources::listed_sources(std::vector<cone_source> all, const band_reach& reach, float lowest)
    : all_(std::move(all)) {
    // Over higher ground a cone reaches no farther: the reach over the
    // lowest ground of all bounds the reach over any tile's.
    for (const cone_source& s : all_) {
        const cell_span rows = reach.rows_of(s, lowest);
        if (rows.empty()) continue;
        widest_ = std::max({widest_, s.row - rows.first, rows.last - s.row});
    }
}

std::vector<cone_source> listed_sources::reaching(const band_reach& reach, cell_span rows,
                                                  float lowest) const {
    const auto by_row = [](const cone_source& s, std::int32_t row) { return s.row < row; };
    const std::int64_t from = static_cast<std::int64_t>(rows.first) - widest_;
    const std::int64_t to = static_cast<std::int64_t>(rows.last) + widest_;
    auto at = std::lower_bound(all_.begin(), all_.end(),
                               static_cast<std::int32_t>(std::max<std::int64_t>(from, 0)), by_row);
    std::vector<cone_source> out;
    for (; at != all_.end() && at->row <= to; ++at) {
        if (!overlap(reach.rows_of(*at, lowest), rows).empty()) out.push_back(*at);
    }
    return out;
}

}  // namespace velmora::mpi
