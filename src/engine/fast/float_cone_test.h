#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/cone_arithmetic.h"

namespace velmora {

// The cone test in single precision, for the kernels that need only its
// answer: twice the cells per vector of the test in double. A cell's float
// margin decides the cell only where it lies farther from zero than a bound
// on how far it can lie from the double margin; the cells in between go to
// the test in double, so every answer is the double test's.

// The nodata test of is_nodata_cell as an interval of floats: for every
// float z that is not a number, is_nodata_cell(z, nodata) exactly when
// low <= z <= high (low > high when no float is nodata). The double
// difference and the rounding to float are monotonic on either side of the
// nodata value, so the floats that pass form one interval around it.
struct nodata_interval {
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();

    [[nodiscard]] bool holds(float z) const { return (z >= low) & (z <= high); }
};

namespace float_order {

// Floats in their order as integers (-0 just below +0), and back.
inline std::int64_t key_of(float z) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &z, sizeof bits);
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7fffffff) - 1 : bits;
}

inline float float_of(std::int64_t key) {
    const std::int32_t bits =
        key < 0 ? static_cast<std::int32_t>(-(key + 1)) | std::numeric_limits<std::int32_t>::min()
                : static_cast<std::int32_t>(key);
    float z = 0;
    std::memcpy(&z, &bits, sizeof z);
    return z;
}

// The farthest key from `inside` towards `outside` whose float is nodata,
// the test being true at `inside` and, beyond the nodata value, false from
// some key on.
inline std::int64_t last_nodata_key(std::int64_t inside, std::int64_t outside, double nodata) {
    while (inside + 1 < outside || outside + 1 < inside) {
        const std::int64_t middle = inside + (outside - inside) / 2;
        if (is_nodata_cell(float_of(middle), nodata))
            inside = middle;
        else
            outside = middle;
    }
    return inside;
}

}  // namespace float_order

inline nodata_interval nodata_interval_of(double nodata) {
    using namespace float_order;
    const float nearest = static_cast<float>(nodata);
    for (const float start : {nearest, std::nextafter(nearest, std::numeric_limits<float>::max()),
                              std::nextafter(nearest, std::numeric_limits<float>::lowest())}) {
        if (std::isnan(start) || !is_nodata_cell(start, nodata)) continue;
        const std::int64_t inside = key_of(start);
        const std::int64_t top = key_of(std::numeric_limits<float>::infinity()) + 1;
        const std::int64_t bottom = key_of(-std::numeric_limits<float>::infinity()) - 1;
        return {float_of(last_nodata_key(inside, bottom, nodata)),
                float_of(last_nodata_key(inside, top, nodata))};
    }
    return {};
}

// A bound for the float margins of one source's cells, or -1 when the float
// test must not be used for it.
//
// The double test (fused_segment) passes a cell when d2 < drop², d2 =
// across + along and drop = k·(zs - zt) in double, each step rounded with
// 2^-53. The float test computes d2f = float(across) + float(along) and
// dropf = float(k)·(float(zs) - zt), and m = d2f - dropf², each step rounded
// to float (unit roundoff u = 2^-24). So d2f lies within (2u + 2^-53)·d2 of
// d2, every term being positive. Every cell that can pass the headroom test
// and lies no lower than the DEM's lowest ground has |k·(zs - zt)| <=
// drop_max (source_reach over that ground); with float(zs) within u·|zs|
// of zs, dropf² lies within e = (2·drop_max·s + s²)(1 + 8u) +
// 7.001u·drop_max² of drop², s = k·u·|zs|. A cell that fails in double
// (d2 >= drop²) then has m >= -(2.001u·drop_max² + e)(1 + u), one that
// passes (d2 < drop² <= drop_max²) m <= the same bound, which is returned
// with room for its own rounding and 2^-100 for the roundings near
// underflow: a margin below -bound passes in double, one above it fails,
// whatever the cell's distance. All values stay far below the float range,
// or the bound is -1.
inline float float_cone_bound(double squared_drop_max, double zs, double k) {
    constexpr double u = 0x1p-24;
    constexpr double large = 1e30;
    if (!(squared_drop_max < large) || !(std::fabs(zs) < large) || !(k >= 0 && k < large))
        return -1;
    const double drop_max = std::sqrt(std::max(squared_drop_max, 0.0)) * (1 + 0x1p-40);
    const double s = k * u * std::fabs(zs) * (1 + 0x1p-40);
    if (!((drop_max + s) * (drop_max + s) < large)) return -1;
    const double bound =
        9.002 * u * drop_max * drop_max + (2 * drop_max * s + s * s) * (1 + 8 * u) + 0x1p-100;
    return static_cast<float>(bound * (1 + 0x1p-20));
}

}  // namespace velmora
