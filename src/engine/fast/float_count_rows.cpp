#include "engine/fast/float_count_rows.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmora {
namespace {

// The smallest lane of v.
__attribute__((target("avx2"))) inline float lowest_lane(__m256 v) {
    __m128 m = _mm_min_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    m = _mm_min_ps(m, _mm_movehl_ps(m, m));
    m = _mm_min_ss(m, _mm_shuffle_ps(m, m, 1));
    return _mm_cvtss_f32(m);
}

// One row of float_tested_segment's first pass, eight cells per vector: the
// same float operations in each lane (the comparisons ordered and quiet, as
// C++'s), the cells a lane leaves over done one by one. Instead of counting
// the cells whose margin lies within the bound it keeps the smallest
// magnitude of a margin: the margins of cells that are data are numbers
// (the bound exists only for finite sources and drops), so the row has an
// open cell exactly when that magnitude is within the bound.
template <bool nodata_below, bool tallied>
__attribute__((target("avx2"))) inline std::int32_t first_pass(const segment_cells& s,
                                                               const float_cone_terms& t,
                                                               float& nearest_margin) {
    const std::int32_t offset = s.first - s.source_col;
    const std::int32_t count = s.count;
    const float* ground = s.ground + s.first;
    float* sums = s.sums + s.first;
    const float* across = s.float_offsets + offset;
    const __m256 headroom = _mm256_set1_ps(t.headroom);
    const __m256 zs = _mm256_set1_ps(t.zs);
    const __m256 k = _mm256_set1_ps(t.k);
    const __m256 along = _mm256_set1_ps(t.along);
    const __m256 below = _mm256_set1_ps(-t.bound);
    const __m256 nodata_low = _mm256_set1_ps(t.nodata.low);
    const __m256 nodata_high = _mm256_set1_ps(t.nodata.high);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    __m256 nearest = _mm256_set1_ps(INFINITY);
    __m256i passed = _mm256_setzero_si256();
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 zt = _mm256_loadu_ps(ground + i);
        __m256 valid = _mm256_cmp_ps(headroom, zt, _CMP_GT_OQ);
        if constexpr (nodata_below) {
            valid = _mm256_and_ps(valid, _mm256_cmp_ps(zt, nodata_high, _CMP_GT_OQ));
        } else {
            const __m256 nodata = _mm256_and_ps(_mm256_cmp_ps(zt, nodata_low, _CMP_GE_OQ),
                                                _mm256_cmp_ps(zt, nodata_high, _CMP_LE_OQ));
            valid = _mm256_andnot_ps(nodata, valid);
        }
        const __m256 drop = _mm256_mul_ps(k, _mm256_sub_ps(zs, zt));
        const __m256 margin = _mm256_sub_ps(_mm256_add_ps(_mm256_loadu_ps(across + i), along),
                                            _mm256_mul_ps(drop, drop));
        const __m256 pass = _mm256_and_ps(valid, _mm256_cmp_ps(margin, below, _CMP_LT_OQ));
        _mm256_storeu_ps(sums + i,
                         _mm256_add_ps(_mm256_loadu_ps(sums + i), _mm256_and_ps(pass, one)));
        if constexpr (tallied) passed = _mm256_sub_epi32(passed, _mm256_castps_si256(pass));
        nearest = _mm256_min_ps(_mm256_and_ps(margin, magnitude), nearest);
    }
    float least = lowest_lane(nearest);
    std::int32_t tail = 0;
    for (; i < count; ++i) {
        const float zt = ground[i];
        const float margin = t.margin(zt, across[i]);
        const bool pass = t.is_valid<nodata_below>(zt) & (margin < -t.bound);
        sums[i] = sums[i] + (pass ? 1.0f : 0.0f);
        tail += pass;
        least = std::min(least, std::fabs(margin));
    }
    nearest_margin = least;
    if constexpr (!tallied) return 0;
    const __m128i half =
        _mm_add_epi32(_mm256_castsi256_si128(passed), _mm256_extracti128_si256(passed, 1));
    const __m128i quarter = _mm_add_epi32(half, _mm_unpackhi_epi64(half, half));
    return tail + _mm_cvtsi128_si32(quarter) + _mm_extract_epi32(quarter, 1);
}

template <bool nodata_below, bool tallied>
__attribute__((target("avx2"))) std::int32_t rows_of(const segment_cells& s, const cone_pair& pair,
                                                     const segment_row* rows, std::int32_t n) {
    std::int32_t passed = 0;
    cone_pair p = pair;
    for (std::int32_t r = 0; r < n; ++r) {
        const segment_cells cells = segment_of_row(s, rows[r]);
        p.delta_y = rows[r].delta_y;
        const float_cone_terms t(cells, p);
        float nearest = 0;
        passed += first_pass<nodata_below, tallied>(cells, t, nearest);
        if (!(nearest > t.bound))
            passed += retest_open_cells<cone_mode::count, nodata_below>(cells, p);
    }
    return passed;
}

}  // namespace

std::int32_t avx2_float_count_rows(const segment_cells& cells, const cone_pair& pair,
                                   const segment_row* rows, std::int32_t n, bool tallied) {
    if (cells.nodata_below)
        return tallied ? rows_of<true, true>(cells, pair, rows, n)
                       : rows_of<true, false>(cells, pair, rows, n);
    return tallied ? rows_of<false, true>(cells, pair, rows, n)
                   : rows_of<false, false>(cells, pair, rows, n);
}

}  // namespace velmora
