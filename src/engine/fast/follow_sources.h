#pragma once
#include <cstdint>
#include <vector>

#include "engine/fast/cone_window.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/followed_source.h"
#include "engine/fast/source_walk.h"

namespace velmora {

// Follows the listed sources (chunk_sources), in their order, over the cells
// of `target_rows`, passing over those whose cones cannot reach them. With
// counting the cell tests are counted in the tally. `go_on()` is asked
// before each source that is followed: a task may last many seconds, and a
// stop must not wait for its end; false gives the rest up.
template <bool counting, class go_on_call>
void follow_listed_sources(const fast_cone_inputs& in, const std::vector<followed_source>& list,
                           cell_span target_rows, fast_cone_tally& tally, go_on_call&& go_on) {
    const cone_setup& setup = in.setup;
    for (const followed_source& s : list) {
        if (overlap(s.reach.rows, target_rows).empty()) continue;
        if (!go_on()) return;
        const direction_sector working =
            setup.per_source ? sector_of_source(setup.reference, in.codes.codes(s.row, s.col))
                             : setup.reference;
        source_walk<counting>(in, target_rows, tally, s.row, s.col, s.z, working).run(s.reach);
    }
}

}  // namespace velmora
