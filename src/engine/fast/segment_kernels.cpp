/*
 * Compiles the same kernel loops once per instruction set, by inlining shared templates into
 * functions that carry target attributes, and hands them out as function pointers.
 * chosen_kernel_isa picks the set, and the functions ending in _of turn a run-time mode, set and
 * direction flag into one instantiation. Some combinations have no kernel and give null, so
 * callers must test the pointer. None of these selectors checks the processor: a set must have
 * passed kernel_isa_supported before its kernel is called.
 */
#include "engine/fast/segment_kernels.h"

#include <cstdlib>
#include <cstring>

#include "engine/fast/float_count_rows.h"
#include "engine/fast/with_cone_mode.h"

namespace velmora {
namespace {

// The rows of one source in turn, the source's part of the kernel set up
// once for all of them.
template <cone_mode mode, bool directed>
[[gnu::always_inline]] inline std::int32_t fused_rows(const segment_cells& s, const cone_pair& pair,
                                                      const segment_row* rows, std::int32_t n) {
    std::int32_t passed = 0;
    // Only delta_y changes from row to row, so one copy of the pair serves the whole loop and the
    // caller's pair stays untouched.
    cone_pair p = pair;
    for (std::int32_t i = 0; i < n; ++i) {
        p.delta_y = rows[i].delta_y;
        passed += fused_segment<mode, directed>(segment_of_row(s, rows[i]), p);
    }
    return passed;
}

// Forced inline so that the loop is compiled for the instruction set of the function around it; an
// out-of-line copy would be built for the file's default set and gain nothing from the wrappers
// below.
[[gnu::always_inline]] inline void chords(const double* squared, std::int32_t n, double scale,
                                          std::int32_t cells, std::int32_t* halves) {
    for (std::int32_t i = 0; i < n; ++i)
        halves[i] = cells_within_reach_scaled(squared[i], scale, cells);
}

void baseline_chords(const double* squared, std::int32_t n, double scale, std::int32_t cells,
                     std::int32_t* halves) {
    chords(squared, n, scale, cells, halves);
}

__attribute__((target("avx2"))) void avx2_chords(const double* squared, std::int32_t n,
                                                 double scale, std::int32_t cells,
                                                 std::int32_t* halves) {
    chords(squared, n, scale, cells, halves);
}

template <cone_mode mode, bool directed>
std::int32_t baseline_rows(const segment_cells& s, const cone_pair& p, const segment_row* rows,
                           std::int32_t n) {
    return fused_rows<mode, directed>(s, p, rows, n);
}

template <cone_mode mode, bool directed>
__attribute__((target("avx2"))) std::int32_t avx2_rows(const segment_cells& s, const cone_pair& p,
                                                       const segment_row* rows, std::int32_t n) {
    // The mode test is made at compile time, so other modes never instantiate this call. A
    // float_bound that is negative or not a number fails the comparison and leaves the rows to the
    // general loop.
    if constexpr (mode == cone_mode::count && !directed) {
        if (s.float_bound >= 0) return avx2_float_count_rows(s, p, rows, n, s.tallied);
    }
    return fused_rows<mode, directed>(s, p, rows, n);
}

// The four features named here must stay the same as those kernel_isa_supported asks for, or a
// processor lacking one would meet an illegal instruction. The width preference is there because
// compilers often settle for 256-bit vectors even when AVX-512 is enabled.
template <cone_mode mode, bool directed>
__attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=512"))) std::int32_t
avx512_rows(const segment_cells& s, const cone_pair& p, const segment_row* rows, std::int32_t n) {
    return fused_rows<mode, directed>(s, p, rows, n);
}

// One function per mode and set; the helpers of cone_arithmetic.h are
// inlined into them and compiled for the set of the function.
template <cone_mode mode, bool directed>
std::int32_t baseline_segment(const segment_cells& s, const cone_pair& p) {
    return fused_segment<mode, directed>(s, p);
}

template <cone_mode mode, bool directed>
__attribute__((target("avx2"))) std::int32_t avx2_segment(const segment_cells& s,
                                                          const cone_pair& p) {
    return fused_segment<mode, directed>(s, p);
}

template <cone_mode mode, bool directed>
__attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=512"))) std::int32_t
avx512_segment(const segment_cells& s, const cone_pair& p) {
    return fused_segment<mode, directed>(s, p);
}

}  // namespace

bool kernel_isa_supported(kernel_isa isa) {
    switch (isa) {
        case kernel_isa::baseline:
            return true;
        case kernel_isa::avx2:
            return __builtin_cpu_supports("avx2");
        case kernel_isa::avx512:
            // All four are needed, as a processor may have the foundation set without the other
            // three.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                   __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
    }
    return false;
}

const char* kernel_isa_name(kernel_isa isa) {
    switch (isa) {
        case kernel_isa::avx2:
            return "avx2";
        case kernel_isa::avx512:
            return "avx512";
        case kernel_isa::baseline:
            break;
    }
    return "baseline";
}

kernel_isa chosen_kernel_isa() {
    // Widest first: both loops below return the first match, so this order decides the choice.
    const kernel_isa all[] = {kernel_isa::avx512, kernel_isa::avx2, kernel_isa::baseline};
    if (const char* forced = std::getenv("VELMORA_KERNELS")) {
        for (const kernel_isa isa : all) {
            // The name must match exactly, in lower case. An unknown name, or a set the processor
            // lacks, is passed over without an error and the automatic choice follows: "avx512" on
            // a processor with only AVX2 ends in avx2.
            if (std::strcmp(forced, kernel_isa_name(isa)) == 0 && kernel_isa_supported(isa))
                return isa;
        }
    }
    for (const kernel_isa isa : all) {
        if (kernel_isa_supported(isa)) return isa;
    }
    // The loop above has already returned by now, since baseline is in the list and counts as
    // supported everywhere.
    return kernel_isa::baseline;
}

namespace {

// The function of a set among those of each set.
template <class kernel>
kernel of_set(kernel_isa isa, kernel baseline, kernel avx2, kernel avx512) {
    switch (isa) {
        case kernel_isa::avx2:
            return avx2;
        case kernel_isa::avx512:
            return avx512;
        case kernel_isa::baseline:
            break;
    }
    return baseline;
}

// The kernel of mode m for a set.
template <cone_mode m, bool directed>
segment_kernel kernel_for(kernel_isa isa) {
    return of_set<segment_kernel>(isa, &baseline_segment<m, directed>, &avx2_segment<m, directed>,
                                  &avx512_segment<m, directed>);
}

template <cone_mode m>
segment_kernel kernel_for(kernel_isa isa, bool directed) {
    // Turns the run-time flag into a template argument, so the direction test is settled once here
    // and not for each cell.
    return directed ? kernel_for<m, true>(isa) : kernel_for<m, false>(isa);
}

}  // namespace

segment_kernel reach_angle_kernel_of(kernel_isa isa, bool directed) {
    return kernel_for<cone_mode::reach_angle>(isa, directed);
}

segment_kernel segment_kernel_of(cone_mode mode, kernel_isa isa, bool directed) {
    // The lambda receives the mode as a type whose value is a compile-time constant, which lets if
    // constexpr drop the branches that do not apply. Its return type is spelled out because some
    // branches return nullptr and others a function pointer.
    return with_cone_mode(mode, [&](auto fixed) -> segment_kernel {
        constexpr cone_mode m = decltype(fixed)::value;
        if constexpr (m == cone_mode::reach_angle) {
            // That kernel holds only for segments meeting a condition the caller has to check, so
            // it must be asked for by name through reach_angle_kernel_of.
            return nullptr;
        } else if constexpr (m == cone_mode::reach) {
            // The reach mode keeps its walk by blocks, without a direction limit.
            return directed ? nullptr : kernel_for<m, false>(isa);
        } else {
            return kernel_for<m>(isa, directed);
        }
    });
}

namespace {

template <cone_mode m, bool directed>
rows_kernel rows_kernel_for(kernel_isa isa) {
    return of_set<rows_kernel>(isa, &baseline_rows<m, directed>, &avx2_rows<m, directed>,
                               &avx512_rows<m, directed>);
}

}  // namespace

chords_kernel chords_kernel_of(kernel_isa isa) {
    // There is no separate AVX-512 build: processors with AVX-512 also run AVX2 code, so both
    // wider sets share this one.
    return isa == kernel_isa::baseline ? &baseline_chords : &avx2_chords;
}

rows_kernel rows_kernel_of(cone_mode mode, kernel_isa isa, bool directed) {
    return with_cone_mode(mode, [&](auto fixed) -> rows_kernel {
        constexpr cone_mode m = decltype(fixed)::value;
        // The discarded branch also keeps row kernels from being instantiated for the modes that
        // have none.
        if constexpr (m == cone_mode::count || is_mean_mode(m)) {
            return directed ? rows_kernel_for<m, true>(isa) : rows_kernel_for<m, false>(isa);
        } else {
            return nullptr;
        }
    });
}

}  // namespace velmora
