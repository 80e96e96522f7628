#pragma once

namespace velmora {

// Which propagation runs the cones, and on how many threads (0: all cores).
struct engine_options {
    enum class kind { fast, reference };
    kind engine = kind::fast;
    int threads = 0;
};

}  // namespace velmora
