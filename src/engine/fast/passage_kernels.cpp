#include "engine/fast/passage_kernels.h"

#include <immintrin.h>

namespace velmora {
namespace {

// The table's share of four steepnesses as share_lookup::tabulated takes
// it, the same operations on each lane (the comparisons ordered and quiet,
// as C++'s): each piece read as four and two doubles and the four pieces
// turned into one vector per coefficient. A lane outside the table that
// counts takes the exact share alone.
struct avx2_shares {
    __m256d lowest;
    __m256d highest;
    __m256d certain;
    __m256d one;
    __m256i first_bits;
    __m256i certain_piece;
    __m128i place;
    __m128i lift;
    __m256i mantissa;
    __m256i one_bits;
    const double* base;
    const slope_share_table* table;

    __attribute__((target("avx2"))) explicit avx2_shares(const share_lookup& l)
        : lowest(_mm256_set1_pd(l.lowest)),
          highest(_mm256_set1_pd(l.highest)),
          certain(_mm256_set1_pd(l.certain)),
          one(_mm256_set1_pd(1.0)),
          first_bits(_mm256_set1_epi64x(static_cast<long long>(l.first_bits))),
          certain_piece(_mm256_set1_epi64x(static_cast<long long>(l.certain_piece))),
          place(_mm_cvtsi32_si128(l.place_bits)),
          lift(_mm_cvtsi32_si128(52 - l.place_bits)),
          mantissa(_mm256_set1_epi64x(static_cast<long long>(slope_share_table::mantissa_mask))),
          one_bits(_mm256_set1_epi64x(static_cast<long long>(slope_share_table::one_bits))),
          base(l.pieces->c),
          table(l.table) {}

    [[gnu::always_inline]] __attribute__((target("avx2"))) __m256d inside(__m256d x) const {
        return _mm256_and_pd(_mm256_cmp_pd(x, lowest, _CMP_GE_OQ),
                             _mm256_cmp_pd(x, highest, _CMP_LT_OQ));
    }
    // The bits of x, or of the table's first steepness for one outside it.
    [[gnu::always_inline]] __attribute__((target("avx2"))) __m256i bits_of(__m256d x,
                                                                           __m256d in) const {
        return _mm256_castpd_si256(_mm256_blendv_pd(_mm256_castsi256_pd(first_bits), x, in));
    }
    // The piece of the bits of x, the certain piece from `certain` on.
    [[gnu::always_inline]] __attribute__((target("avx2"))) __m256i piece_of(__m256d x,
                                                                            __m256i bits) const {
        const __m256i index = _mm256_srl_epi64(_mm256_sub_epi64(bits, first_bits), place);
        return _mm256_castpd_si256(_mm256_blendv_pd(_mm256_castsi256_pd(index),
                                                    _mm256_castsi256_pd(certain_piece),
                                                    _mm256_cmp_pd(x, certain, _CMP_GE_OQ)));
    }
    [[gnu::always_inline]] __attribute__((target("avx2"))) __m256d place_of(__m256i bits) const {
        return _mm256_sub_pd(
            _mm256_castsi256_pd(_mm256_or_si256(
                _mm256_and_si256(_mm256_sll_epi64(bits, lift), mantissa), one_bits)),
            one);
    }

    // The lanes that count and lie outside the table, below `certain`: they
    // take the exact share.
    [[gnu::always_inline]] __attribute__((target("avx2"))) __m256d outside(__m256d x, __m256d in,
                                                                           __m256d counts) const {
        return _mm256_andnot_pd(_mm256_or_pd(_mm256_cmp_pd(x, certain, _CMP_GE_OQ), in), counts);
    }

    // The shares of four steepnesses from their pieces and places t, the
    // certain piece where the share is 1; some_outside: whether any lane of
    // the segment may take the exact share of its steepness.
    template <bool some_outside>
    [[gnu::always_inline]] __attribute__((target("avx2"))) __m256d at(const std::uint64_t* lanes,
                                                                      __m256d t,
                                                                      const double* steepness,
                                                                      __m256d counts) const {
        const double* p0 = base + 6 * lanes[0];
        const double* p1 = base + 6 * lanes[1];
        const double* p2 = base + 6 * lanes[2];
        const double* p3 = base + 6 * lanes[3];
        const __m256d r0 = _mm256_loadu_pd(p0);
        const __m256d r1 = _mm256_loadu_pd(p1);
        const __m256d r2 = _mm256_loadu_pd(p2);
        const __m256d r3 = _mm256_loadu_pd(p3);
        const __m256d lo01 = _mm256_unpacklo_pd(r0, r1);  // c0 c0 c2 c2
        const __m256d hi01 = _mm256_unpackhi_pd(r0, r1);  // c1 c1 c3 c3
        const __m256d lo23 = _mm256_unpacklo_pd(r2, r3);
        const __m256d hi23 = _mm256_unpackhi_pd(r2, r3);
        const __m256d c0 = _mm256_permute2f128_pd(lo01, lo23, 0x20);
        const __m256d c2 = _mm256_permute2f128_pd(lo01, lo23, 0x31);
        const __m256d c1 = _mm256_permute2f128_pd(hi01, hi23, 0x20);
        const __m256d c3 = _mm256_permute2f128_pd(hi01, hi23, 0x31);
        const __m256d q02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p0 + 4)),
                                                 _mm_loadu_pd(p2 + 4), 1);
        const __m256d q13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p1 + 4)),
                                                 _mm_loadu_pd(p3 + 4), 1);
        const __m256d c4 = _mm256_unpacklo_pd(q02, q13);
        const __m256d c5 = _mm256_unpackhi_pd(q02, q13);
        const __m256d t2 = _mm256_mul_pd(t, t);
        const __m256d low = _mm256_add_pd(c0, _mm256_mul_pd(c1, t));
        const __m256d middle = _mm256_add_pd(c2, _mm256_mul_pd(c3, t));
        const __m256d high = _mm256_add_pd(c4, _mm256_mul_pd(c5, t));
        const __m256d value =
            _mm256_add_pd(low, _mm256_mul_pd(t2, _mm256_add_pd(middle, _mm256_mul_pd(t2, high))));
        if (!some_outside) return value;
        const __m256d x = _mm256_load_pd(steepness);
        const int exact = _mm256_movemask_pd(outside(x, inside(x), counts));
        if (!exact) return value;
        alignas(32) double shares[4];
        _mm256_store_pd(shares, value);
        for (int j = 0; j < 4; ++j)
            if ((exact >> j) & 1) shares[j] = table->exact_share(steepness[j]);
        return _mm256_load_pd(shares);
    }
};

// plain_band_sums four cells at a time, band after band in two passes over
// the segment: first the steepness of every cell, its piece and its place in
// the piece, then the pieces read and the quintics summed, so that no read
// of a piece waits for the arithmetic that finds it.
struct avx2_bands {
    // The second pass of a band.
    template <bool some_outside>
    [[gnu::always_inline]] __attribute__((target("avx2"))) static void add_band(
        const avx2_shares& shares, const double* steepness, const double* places,
        const std::uint64_t* counted, const std::uint64_t* pieces, __m256d rates, double* sum,
        std::int32_t whole) {
        for (std::int32_t i = 0; i < whole; i += 4) {
            const __m256d counts = _mm256_load_pd(reinterpret_cast<const double*>(counted + i));
            if (_mm256_testz_pd(counts, counts)) continue;
            const __m256d share = shares.at<some_outside>(pieces + i, _mm256_load_pd(places + i),
                                                          steepness + i, counts);
            const __m256d added = _mm256_and_pd(counts, _mm256_mul_pd(rates, share));
            _mm256_storeu_pd(sum + i, _mm256_add_pd(_mm256_loadu_pd(sum + i), added));
        }
    }

    __attribute__((target("avx2"))) void operator()(const share_lookup& l, const passage_scratch& s,
                                                    const double* drops, std::int32_t bands,
                                                    double rate, double* sums, std::size_t stride,
                                                    std::int32_t count) const {
        const avx2_shares shares(l);
        const __m256d zero = _mm256_setzero_pd();
        const __m256d rates = _mm256_set1_pd(rate);
        const std::int32_t whole = count & ~3;
        alignas(32) double steepness[passage_cells];
        alignas(32) double places[passage_cells];
        alignas(32) std::uint64_t counted[passage_cells];
        alignas(32) std::uint64_t pieces[passage_cells];
        double* sum = sums;
        for (std::int32_t b = 0; b < bands; ++b, sum += stride) {
            __m256d any = zero;
            __m256d exact = zero;
            for (std::int32_t i = 0; i < whole; i += 4) {
                __m256d x = _mm256_loadu_pd(s.reach + i);
                __m256d counts = _mm256_loadu_pd(reinterpret_cast<const double*>(s.kept + i));
                if (b > 0) {
                    const __m256d spare =
                        _mm256_sub_pd(_mm256_loadu_pd(s.heights + i), _mm256_set1_pd(drops[b - 1]));
                    const __m256d bound =
                        _mm256_mul_pd(_mm256_mul_pd(spare, spare), _mm256_loadu_pd(s.inverses + i));
                    x = _mm256_blendv_pd(x, bound, _mm256_cmp_pd(bound, x, _CMP_LT_OQ));
                    counts = _mm256_and_pd(counts, _mm256_cmp_pd(spare, zero, _CMP_GT_OQ));
                }
                any = _mm256_or_pd(any, counts);
                const __m256d inside = shares.inside(x);
                exact = _mm256_or_pd(exact, shares.outside(x, inside, counts));
                const __m256i bits = shares.bits_of(x, inside);
                _mm256_store_pd(steepness + i, x);
                _mm256_store_pd(reinterpret_cast<double*>(counted + i), counts);
                _mm256_store_si256(reinterpret_cast<__m256i*>(pieces + i),
                                   shares.piece_of(x, bits));
                _mm256_store_pd(places + i, shares.place_of(bits));
            }
            // No cell counts in this band, nor in any above it.
            if (_mm256_testz_pd(any, any)) break;
            if (_mm256_testz_pd(exact, exact)) {
                add_band<false>(shares, steepness, places, counted, pieces, rates, sum, whole);
            } else {
                add_band<true>(shares, steepness, places, counted, pieces, rates, sum, whole);
            }
        }
        plain_band_sums(l, s, drops, bands, rate, sums, stride, whole, count);
    }
};

std::int32_t baseline_passages(const passage_constants& k, const passage_row& row,
                               std::int32_t first, std::int32_t count, passage_scratch& s) {
    return passage_segment<plain_bands>(k, row, first, count, s);
}

__attribute__((target("avx2"))) std::int32_t avx2_passages(const passage_constants& k,
                                                           const passage_row& row,
                                                           std::int32_t first, std::int32_t count,
                                                           passage_scratch& s) {
    return passage_segment<avx2_bands>(k, row, first, count, s);
}

}  // namespace

passage_kernel passage_kernel_of(kernel_isa isa) {
    return isa == kernel_isa::baseline ? &baseline_passages : &avx2_passages;
}

}  // namespace velmora
