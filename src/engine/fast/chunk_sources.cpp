#include "engine/fast/chunk_sources.h"

#include <algorithm>

#include "engine/fast/blocks_over.h"
#include "engine/fast/largest_contribution.h"

namespace velmora {

chunk_sources::chunk_sources(std::int32_t rows, std::int32_t chunk_shift)
    : rows_(rows),
      chunk_shift_(chunk_shift),
      found_(new std::once_flag[static_cast<std::size_t>(blocks_over(rows, chunk_shift))]),
      lists_(static_cast<std::size_t>(blocks_over(rows, chunk_shift))) {}

void chunk_sources::reserve(const source_mask& sources) {
    for (std::size_t chunk = 0; chunk < lists_.size(); ++chunk) {
        std::int32_t count = 0;
        const std::int32_t first = static_cast<std::int32_t>(chunk) << chunk_shift_;
        const std::int32_t last = std::min(rows_, first + (1 << chunk_shift_));
        for (std::int32_t r = first; r < last; ++r) count += sources.count_in_row(r);
        lists_[chunk].reserve(static_cast<std::size_t>(count));
    }
}

const std::vector<followed_source>& chunk_sources::of(const fast_cone_inputs& in,
                                                      std::int32_t chunk, cell_span rows) {
    std::vector<followed_source>& list = lists_[static_cast<std::size_t>(chunk)];
    std::call_once(found_[chunk], [&] {
        for (std::int32_t r = rows.first; r <= rows.last; ++r) {
            const float* ground = in.dem.row(r);
            in.sources.for_each_in_row(r, [&](std::int32_t c) {
                const search_window reach = reach_window_of(in, r, c, ground[c]);
                if (!reach.empty()) list.push_back({r, c, ground[c], reach});
            });
        }
        // A maximum does not depend on the order of its terms (equal values
        // have equal bits): the highest sources first set the maxima that
        // let the walks of the lower ones pass over the most blocks.
        if (keeps_largest(in.setup.mode)) {
            std::stable_sort(
                list.begin(), list.end(),
                [](const followed_source& a, const followed_source& b) { return a.z > b.z; });
        }
    });
    return list;
}

}  // namespace velmora
