#pragma once
#include <type_traits>

#include "engine/cone_mode.h"

namespace velmora {

// Calls f with the mode as a compile-time constant (a std::integral_constant),
// so that code chosen by mode inside f leaves the inner loops.
template <class F>
decltype(auto) with_cone_mode(cone_mode mode, F&& f) {
    using M = cone_mode;
    switch (mode) {
        case M::reach:
            return f(std::integral_constant<M, M::reach>{});
        case M::count:
            return f(std::integral_constant<M, M::count>{});
        case M::max_energy:
            return f(std::integral_constant<M, M::max_energy>{});
        case M::max_velocity:
            return f(std::integral_constant<M, M::max_velocity>{});
        case M::mean_energy:
            return f(std::integral_constant<M, M::mean_energy>{});
        case M::mean_velocity:
            return f(std::integral_constant<M, M::mean_velocity>{});
        case M::reach_angle:
            return f(std::integral_constant<M, M::reach_angle>{});
        case M::envelope:
            break;
    }
    return f(std::integral_constant<M, M::envelope>{});
}

}  // namespace velmora
