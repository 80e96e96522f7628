// How near the engine's cell tests come to what the machine allows per pair,
// on the dense 800² case of engine_limit_bench (every source cell of the
// steep ground, cone 25°, count):
//
//   pair_ceiling_bench [--runs=3]
//
// The ceiling is a loop that does the least a pair needs: load the target's
// elevation, test it against the headroom, compare one squared distance
// with the source's reach, add one to the count, vectorised (512-bit where
// the processor has it), over the exact row spans of every source (per row,
// the first to the last cell under its cone, found beforehand by the cone
// test as the reference makes it). It runs with its distances in float and
// in double. The engine runs the same case on one thread. Printed: the
// pairs, the cells of the spans, each loop's best time over `runs` and its
// nanoseconds per pair, the engine's cell tests per pair and its ratio to
// each ceiling.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "alpine_dem.h"
#include "engine/cone_arithmetic.h"
#include "engine/cone_setup.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/fast/cone_window.h"
#include "engine/fast/segment_kernels.h"
#include "engine/fast/source_reach.h"
#include "timed_run.h"

namespace velmora::bench {
namespace {

// One row of one source's cone: cells first .. last of row `row`.
struct row_span {
    std::int32_t source;
    std::int32_t row;
    std::int32_t first;
    std::int32_t last;
};

struct ceiling_source {
    std::int32_t row;
    std::int32_t col;
    float headroom;        // float(z + target_headroom)
    double squared_reach;  // over the lowest ground (source_reach)
};

struct ceiling_case {
    std::vector<ceiling_source> sources;
    std::vector<row_span> spans;
    std::int64_t pairs = 0;
    std::int64_t span_cells = 0;
};

// Per source and row, the first and last cell that passes the headroom,
// nodata and cone tests as the reference tests them.
ceiling_case exact_spans(const alpine_case& a, const cone_setup& setup) {
    ceiling_case c;
    const grid_header& h = a.header;
    const float lowest = *std::min_element(a.dem.data(), a.dem.data() + a.dem.size());
    for (std::int32_t r = 0; r < h.nrows; ++r) {
        for (std::int32_t col = 0; col < h.ncols; ++col) {
            if (a.sources.codes(r, col) < 0) continue;
            const float z = a.dem(r, col);
            const auto id = static_cast<std::int32_t>(c.sources.size());
            const double reach = source_reach(z, setup.k).squared_reach(lowest);
            c.sources.push_back({r, col, static_cast<float>(z + target_headroom), reach});
            search_window w = floor_window(setup, h, r, col, z);
            w.rows =
                overlap(w.rows, clipped_span(r, cells_within_reach(reach, h.dy, h.nrows), h.nrows));
            w.cols = overlap(w.cols,
                             clipped_span(col, cells_within_reach(reach, h.dx, h.ncols), h.ncols));
            cone_pair p;
            p.k = setup.k;
            p.zs = z + source_lift;
            for (std::int32_t m = w.rows.first; m <= w.rows.last; ++m) {
                p.delta_y = cell_offset(m, r, h.dy);
                std::int32_t first = -1;
                std::int32_t last = -1;
                for (std::int32_t q = w.cols.first; q <= w.cols.last; ++q) {
                    const float zt = a.dem(m, q);
                    p.zt = zt;
                    p.delta_x = cell_offset(q, col, h.dx);
                    if (!below_source_headroom(z, zt) || is_nodata_cell(zt, h.nodata) ||
                        !(reach_margin(p) < 0))
                        continue;
                    ++c.pairs;
                    if (first < 0) first = q;
                    last = q;
                }
                if (first < 0) continue;
                c.spans.push_back({id, m, first, last});
                c.span_cells += last - first + 1;
            }
        }
    }
    return c;
}

// The ceiling loop over one span; `across` holds (o·dx)² at column offset o.
template <class real>
[[gnu::always_inline]] inline void ceiling_span(const float* ground, float* sums,
                                                const real* across, std::int32_t count, real along,
                                                real squared_reach, float headroom) {
    for (std::int32_t i = 0; i < count; ++i) {
        const bool pass = (ground[i] < headroom) & (across[i] + along < squared_reach);
        sums[i] += pass ? 1.0f : 0.0f;
    }
}

template <class real>
__attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=512"))) void
ceiling_span_avx512(const float* ground, float* sums, const real* across, std::int32_t count,
                    real along, real squared_reach, float headroom) {
    ceiling_span(ground, sums, across, count, along, squared_reach, headroom);
}

template <class real>
__attribute__((target("avx2"))) void ceiling_span_avx2(const float* ground, float* sums,
                                                       const real* across, std::int32_t count,
                                                       real along, real squared_reach,
                                                       float headroom) {
    ceiling_span(ground, sums, across, count, along, squared_reach, headroom);
}

template <class real>
void ceiling_span_baseline(const float* ground, float* sums, const real* across, std::int32_t count,
                           real along, real squared_reach, float headroom) {
    ceiling_span(ground, sums, across, count, along, squared_reach, headroom);
}

template <class real>
using ceiling_kernel = void (*)(const float*, float*, const real*, std::int32_t, real, real, float);

template <class real>
ceiling_kernel<real> ceiling_kernel_for(kernel_isa isa) {
    if (isa == kernel_isa::avx512) return &ceiling_span_avx512<real>;
    if (isa == kernel_isa::avx2) return &ceiling_span_avx2<real>;
    return &ceiling_span_baseline<real>;
}

// One pass of the ceiling loop over every span, the distances in `real`;
// answers the seconds and leaves the counts in `sums`.
template <class real>
double ceiling_seconds(const alpine_case& a, const ceiling_case& c, value_grid& sums) {
    const grid_header& h = a.header;
    std::vector<real> squared_offsets(static_cast<std::size_t>(2 * h.ncols - 1));
    for (std::int32_t o = 1 - h.ncols; o < h.ncols; ++o) {
        const double gx = cell_offset(o, 0, h.dx);
        squared_offsets[static_cast<std::size_t>(o + h.ncols - 1)] = static_cast<real>(gx * gx);
    }
    const real* at_zero = squared_offsets.data() + (h.ncols - 1);
    const ceiling_kernel<real> kernel = ceiling_kernel_for<real>(chosen_kernel_isa());
    std::fill(sums.data(), sums.data() + sums.size(), 0.0f);
    const auto start = std::chrono::steady_clock::now();
    for (const row_span& s : c.spans) {
        const ceiling_source& src = c.sources[static_cast<std::size_t>(s.source)];
        const double gy = cell_offset(s.row, src.row, h.dy);
        kernel(a.dem.row(s.row) + s.first, sums.row(s.row) + s.first, at_zero + (s.first - src.col),
               s.last - s.first + 1, static_cast<real>(gy * gy),
               static_cast<real>(src.squared_reach), src.headroom);
    }
    return seconds_since(start);
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
    using namespace velmora;
    using namespace velmora::bench;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else {
            std::fprintf(stderr, "usage: %s [--runs=N]\n", argv[0]);
            return 2;
        }
    }
    const alpine_case a = alpine_ground(800, 5.0, false);
    cone_parameters p;
    p.method = 1;
    p.cone_angle = 25;
    p.speed_factor = 1;
    p.mean_block_mass = 1000;
    const cone_setup setup = make_cone_setup(a.header, p);
    const ceiling_case c = exact_spans(a, setup);

    cone_work_counts counts;
    fast_seconds(a, p, 1, &counts);
    value_grid sums(a.header.nrows, a.header.ncols);
    double single = 1e300;
    double twice = 1e300;
    double engine = 1e300;
    for (int r = 0; r < runs; ++r) {
        single = std::min(single, ceiling_seconds<float>(a, c, sums));
        twice = std::min(twice, ceiling_seconds<double>(a, c, sums));
        engine = std::min(engine, fast_seconds(a, p, 1));
    }
    const double pairs = static_cast<double>(c.pairs);
    const auto ns = [&](double seconds) { return seconds / pairs * 1e9; };
    std::printf("dense 800², %lld sources, cone 25°, count, one thread, kernels %s\n",
                static_cast<long long>(a.source_count), kernel_isa_name(chosen_kernel_isa()));
    std::printf(
        "pairs %lld (engine %llu), span cells per pair %.3f, engine cell tests per pair "
        "%.3f, cells per segment %.1f\n\n",
        static_cast<long long>(c.pairs), static_cast<unsigned long long>(counts.cells_under_cone),
        static_cast<double>(c.span_cells) / pairs, static_cast<double>(counts.cells_tested) / pairs,
        static_cast<double>(counts.cells_tested) /
            static_cast<double>(std::max<std::uint64_t>(1, counts.segments_tested)));
    std::printf("| loop | best s | ns / pair | engine / loop |\n|---|---|---|---|\n");
    std::printf("| ceiling, float | %.4f | %.3f | %.2f |\n", single, ns(single), engine / single);
    std::printf("| ceiling, double | %.4f | %.3f | %.2f |\n", twice, ns(twice), engine / twice);
    std::printf("| engine | %.4f | %.3f | 1 |\n", engine, ns(engine));
    return static_cast<std::uint64_t>(c.pairs) == counts.cells_under_cone ? 0 : 1;
}
