#pragma once
#include <cstdint>
#include <vector>

#include "engine/fast/cone_window.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/followed_source.h"
#include "engine/fast/sight_board.h"
#include "engine/fast/source_walk.h"

namespace velmora {

// Follows the listed sources (chunk_sources), in their order, over the cells
// of `target_rows`, passing over those whose cones cannot reach them. With
// counting the cell tests are counted in the tally. `go_on()` is asked
// before each source that is followed: a task may last many seconds, and a
// stop must not wait for its end; false gives the rest up.
// With `sights`, the line of sight's answers of the sources of chunk
// `chunk` are read from it.
template <bool counting, class go_on_call>
void follow_listed_sources(const fast_cone_inputs& in, const std::vector<followed_source>& list,
                           cell_span target_rows, fast_cone_tally& tally, go_on_call&& go_on,
                           sight_board* sights = nullptr, std::int32_t chunk = 0) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const followed_source& s = list[i];
        if (overlap(s.reach.rows, target_rows).empty()) continue;
        if (!go_on()) return;
        const source_sights* found = sights ? sights->of(in, chunk, list, i) : nullptr;
        source_walk<counting>(in, target_rows, tally, s.row, s.col, s.z, working_sector_of(in, s))
            .run(s.reach, found);
    }
}

}  // namespace velmora
