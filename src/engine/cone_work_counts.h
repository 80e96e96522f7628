#pragma once
#include <cstdint>

namespace velmora {

// What a propagation did, for measuring how much of its work was needed.
struct cone_work_counts {
    std::uint64_t cells_tested = 0;      // (source, target) pairs put to the cell tests
    std::uint64_t cells_under_cone = 0;  // pairs that passed them: inside the cone, before
                                         // any direction limit
};

}  // namespace velmora
