#pragma once
#include <cstdint>

namespace velmora {

// What a propagation did, for measuring how much of its work was needed.
struct cone_work_counts {
    std::uint64_t cells_tested = 0;      // (source, target) pairs put to the cell tests
    std::uint64_t cells_under_cone = 0;  // pairs that passed them: inside the cone, before
                                         // any direction limit
    std::uint64_t blocks_tested = 0;     // blocks whose lowest cell was checked against a cone
    std::uint64_t segments_tested = 0;   // row segments put to the cell tests
};

}  // namespace velmora
