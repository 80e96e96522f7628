// The fast cone propagation against the reference on synthetic alpine ground.
//
//   cone_engine_bench [--sizes=1000,2000,4000] [--modes=0,1,...] [--sample=N] [--line-of-sight]
//                     [--angle=DEGREES] [--full-reference]
//
// Modes: 0 reach, 1 count, 2 maximum energy, 3 maximum velocity, 4 mean
// energy, 5 mean velocity, 6 envelope. The reference runs on about N sources
// (200), or on all of them with --full-reference.
//
// For each size and mode: the reference's time, extrapolated from a sample of
// every k-th source (its cost grows with the cells in the sources' search
// windows; the pass over the result cells is timed apart and added once), the fast engine's
// time on one thread and on all cores with the speed-ups and the parallel
// efficiency, the cell tests it made against the pairs actually under a cone,
// and the peak resident memory of the all-core run against the budget of
// twice the DEM, source and result grids plus 64 MB. Every fast result is
// checked bit for bit: against the reference on the sample, and between one
// thread and all cores on all sources.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "alpine_dem.h"
#include "engine/compute_cones.h"
#include "engine/cone_setup.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/fast/cone_window.h"
#include "engine/source_codes.h"
#include "machine_ceiling.h"
#include "peak_memory.h"

namespace velmora::bench {
namespace {

struct mode_choice {
    const char* name;
    int method;
    int value_method;
};
constexpr mode_choice modes[] = {
    {"reach", 0, 0},       {"count", 1, 0},         {"max energy", 2, 0}, {"max velocity", 3, 0},
    {"mean energy", 2, 1}, {"mean velocity", 3, 1}, {"envelope", 4, 0},
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fingerprint of a result grid and its header, to compare runs.
std::uint64_t fingerprint(const coded_grid& result, const grid_header& header) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&result.ready, sizeof result.ready);
    if (result.ready) {
        mix(result.codes.data(), result.codes.size() * sizeof(std::int32_t));
    } else {
        mix(result.values.data(), result.values.size() * sizeof(float));
    }
    mix(&header.zmin, sizeof header.zmin);
    mix(&header.zmax, sizeof header.zmax);
    return h;
}

struct timed_run {
    double seconds = 0;
    std::uint64_t fingerprint = 0;
};

timed_run run_reference(const alpine_case& a, const coded_grid& sources, const cone_parameters& p) {
    grid_header header = a.header;
    coded_grid result;
    silent_progress quiet;
    const auto start = std::chrono::steady_clock::now();
    compute_cones_reference(a.dem, header, sources, result, p, quiet);
    return {seconds_since(start), fingerprint(result, header)};
}

timed_run run_fast(const alpine_case& a, const coded_grid& sources, const cone_parameters& p,
                   int threads, cone_work_counts* counts = nullptr) {
    grid_header header = a.header;
    coded_grid result;
    silent_progress quiet;
    const auto start = std::chrono::steady_clock::now();
    compute_cones_fast(a.dem, header, sources, result, p, quiet, threads, counts);
    return {seconds_since(start), fingerprint(result, header)};
}

// Every k-th source of the grid, and how many that are.
coded_grid every_kth_source(const coded_grid& sources, std::int64_t k, std::int64_t& kept) {
    coded_grid sample = sources;
    std::int64_t seen = 0;
    kept = 0;
    for (std::size_t i = 0; i < sample.codes.size(); ++i) {
        std::int32_t& code = sample.codes.data()[i];
        if (!is_source_code(code)) continue;
        if (seen++ % k == 0) {
            ++kept;
        } else {
            code = no_source_code;
        }
    }
    return sample;
}

// The cells the reference tests: the sum of the search windows of the sources.
double reference_cell_tests(const alpine_case& a, const coded_grid& sources,
                            const cone_parameters& p) {
    const cone_setup setup = make_cone_setup(a.header, p);
    double cells = 0;
    for (std::int32_t r = 0; r < a.header.nrows; ++r) {
        for (std::int32_t c = 0; c < a.header.ncols; ++c) {
            if (!is_source_code(sources.codes(r, c))) continue;
            const search_window w = floor_window(setup, a.header, r, c, a.dem(r, c));
            if (w.empty()) continue;
            cells += static_cast<double>(w.rows.last - w.rows.first + 1) *
                     (w.cols.last - w.cols.first + 1);
        }
    }
    return cells;
}

// The first figure of /proc/loadavg: how busy the machine was.
std::string load_average() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return "unknown";
    char text[32] = {};
    const int got = std::fscanf(f, "%31s", text);
    std::fclose(f);
    return got == 1 ? text : "unknown";
}

std::vector<int> numbers_of(const std::string& list) {
    std::vector<int> out;
    std::size_t from = 0;
    while (from < list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        out.push_back(std::atoi(list.substr(from, comma - from).c_str()));
        from = comma + 1;
    }
    return out;
}

// The reference's time on all sources, from the better of two runs on every
// k-th of them (or one on all with `full`), and whether the fast engine gives
// its bits there.
struct reference_figures {
    double seconds = 0;
    std::int64_t every = 1;
    std::int64_t sampled = 0;
    bool same = false;
};

reference_figures reference_estimate(const alpine_case& a, const cone_parameters& p,
                                     std::int64_t sample_target, bool full, int cores) {
    reference_figures f;
    f.every = full ? 1 : std::max<std::int64_t>(1, a.source_count / sample_target);
    const coded_grid sample = every_kth_source(a.sources, f.every, f.sampled);
    coded_grid none = a.sources;
    std::fill(none.codes.data(), none.codes.data() + none.codes.size(), no_source_code);
    // What the reference spends apart from the sources: the work grids and the results.
    const timed_run fixed = run_reference(a, none, p);
    timed_run on_sample = run_reference(a, sample, p);
    if (!full) on_sample.seconds = std::min(on_sample.seconds, run_reference(a, sample, p).seconds);
    // The sources' part grows with the cells in their search windows.
    const double share = reference_cell_tests(a, sample, p) / reference_cell_tests(a, a.sources, p);
    f.seconds = fixed.seconds + std::max(0.0, on_sample.seconds - fixed.seconds) / share;
    f.same = run_fast(a, sample, p, cores).fingerprint == on_sample.fingerprint;
    return f;
}

void bench_size(std::int32_t n, std::int64_t sample_target, bool full_reference,
                const std::vector<int>& mode_list, int cores) {
    const auto made = std::chrono::steady_clock::now();
    const alpine_case a = alpine_ground(n);
    const double cells = static_cast<double>(n) * n;
    const double grids_mb = 3 * 4 * cells / 1048576.0;  // DEM, source codes, result
    std::printf(
        "\n### %d x %d cells at 5 m\n\n%lld border sources on the cliffs, ground made in %.1f s; "
        "%d cores; memory budget 2 x %.0f MB + 64 MB = %.0f MB\n\n",
        n, n, static_cast<long long>(a.source_count), seconds_since(made), cores, grids_mb,
        2 * grids_mb + 64);
    std::printf(
        "| mode | reference s | fast 1 thread s | fast %d threads s | speed-up 1 thread | speed-up "
        "%d threads | parallel efficiency | pairs under a cone | reference tests / under | fast "
        "tests / under | peak MB | same bits |\n",
        cores, cores);
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);

    for (const int m : mode_list) {
        if (m < 0 || m >= static_cast<int>(std::size(modes))) continue;
        const mode_choice& mode = modes[m];
        cone_parameters p;
        p.method = mode.method;
        p.value_method = mode.value_method;
        p.cone_angle = 33;
        p.angle_option = 0;
        p.speed_factor = 1;
        p.mean_block_mass = 1000;

        const reference_figures reference =
            reference_estimate(a, p, sample_target, full_reference, cores);

        // One thread and all cores in turn, the best of each when a run is short.
        restart_peak_memory();
        timed_run all = run_fast(a, a.sources, p, cores);
        const double peak_mb = peak_memory_bytes() / 1048576.0;
        timed_run one = run_fast(a, a.sources, p, 1);
        bool same = one.fingerprint == all.fingerprint;
        // The machine's speed wavers from run to run: the best of five short
        // runs, of three longer ones.
        const int runs = one.seconds < 1.5 ? 5 : one.seconds < 4.0 ? 3 : 1;
        for (int again = 1; again < runs; ++again) {
            const timed_run next_all = run_fast(a, a.sources, p, cores);
            const timed_run next_one = run_fast(a, a.sources, p, 1);
            same = same && next_all.fingerprint == all.fingerprint &&
                   next_one.fingerprint == all.fingerprint;
            all.seconds = std::min(all.seconds, next_all.seconds);
            one.seconds = std::min(one.seconds, next_one.seconds);
        }

        cone_work_counts counts;
        run_fast(a, a.sources, p, cores, &counts);
        const double under = static_cast<double>(counts.cells_under_cone);
        std::printf(
            "| %s | %.1f%s | %.3f | %.3f | %.0f | %.0f | %.2f | %.3g | %.0f | %.2f | %.0f | %s |\n",
            mode.name, reference.seconds, reference.every > 1 ? " (est.)" : "", one.seconds,
            all.seconds, reference.seconds / one.seconds, reference.seconds / all.seconds,
            one.seconds / (cores * all.seconds), under,
            reference_cell_tests(a, a.sources, p) / under,
            static_cast<double>(counts.cells_tested) / under, peak_mb,
            same && reference.same ? "yes" : "NO");
        std::fflush(stdout);
    }
}

// The line-of-sight option against the plain run of the same mode, all in
// one run: the fast engine on one thread and on all cores with and without
// it, the best of three each; the option's result on one thread against all
// cores on all sources, and against the reference on every k-th source.
void bench_line_of_sight(std::int32_t n, std::int64_t sample_target,
                         const std::vector<int>& mode_list, int cores, double angle) {
    const alpine_case a = alpine_ground(n);
    std::printf(
        "\n### Line of sight, %d x %d cells (%lld border sources), cone slope %g°, %d cores\n\n", n,
        n, static_cast<long long>(a.source_count), angle, cores);
    std::printf(
        "| mode | plain 1 thread s | sight 1 thread s | overhead 1 thread | plain %d threads s | "
        "sight %d threads s | overhead %d threads | cells reached plain / sight | same bits |\n",
        cores, cores, cores);
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    const auto reached = [&](const cone_parameters& p) {
        grid_header header = a.header;
        coded_grid result;
        silent_progress quiet;
        compute_cones_fast(a.dem, header, a.sources, result, p, quiet, cores);
        std::int64_t count = 0;
        for (std::size_t i = 0; i < result.codes.size() && result.ready; ++i)
            count += result.codes.data()[i] > 0;
        for (std::size_t i = 0; i < result.values.size() && !result.ready; ++i)
            count += result.values.data()[i] > 0;
        return count;
    };
    for (const int m : mode_list) {
        if (m < 0 || m >= static_cast<int>(std::size(modes))) continue;
        const mode_choice& mode = modes[m];
        cone_parameters plain;
        plain.method = mode.method;
        plain.value_method = mode.value_method;
        plain.cone_angle = angle;
        plain.speed_factor = 1;
        plain.mean_block_mass = 1000;
        cone_parameters sight = plain;
        sight.line_of_sight = true;

        const auto best = [&](const cone_parameters& p, int threads) {
            timed_run b = run_fast(a, a.sources, p, threads);
            const int runs = b.seconds < 4.0 ? 3 : 1;
            for (int again = 1; again < runs; ++again)
                b.seconds = std::min(b.seconds, run_fast(a, a.sources, p, threads).seconds);
            return b;
        };
        const timed_run plain_one = best(plain, 1);
        const timed_run sight_one = best(sight, 1);
        const timed_run plain_all = best(plain, cores);
        const timed_run sight_all = best(sight, cores);

        std::int64_t kept = 0;
        const coded_grid sample = every_kth_source(
            a.sources, std::max<std::int64_t>(1, a.source_count / sample_target), kept);
        const bool same = sight_one.fingerprint == sight_all.fingerprint &&
                          run_fast(a, sample, sight, cores).fingerprint ==
                              run_reference(a, sample, sight).fingerprint;
        std::printf("| %s | %.3f | %.3f | %.1f | %.3f | %.3f | %.1f | %lld / %lld | %s |\n",
                    mode.name, plain_one.seconds, sight_one.seconds,
                    sight_one.seconds / plain_one.seconds, plain_all.seconds, sight_all.seconds,
                    sight_all.seconds / plain_all.seconds, static_cast<long long>(reached(plain)),
                    static_cast<long long>(reached(sight)), same ? "yes" : "NO");
        std::fflush(stdout);
    }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
    // Large blocks straight from the system and back, so that the peak of
    // each run is its own and not what an earlier run left in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    std::vector<int> sizes = {1000, 2000, 4000};
    std::vector<int> mode_list = {0, 1, 2, 3, 4, 5, 6};
    std::int64_t sample = 200;
    bool full_reference = false;
    bool line_of_sight = false;
    double angle = 33;  // the line of sight's cone slope
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--sizes=", 0) == 0) sizes = velmora::bench::numbers_of(arg.substr(8));
        if (arg.rfind("--modes=", 0) == 0) mode_list = velmora::bench::numbers_of(arg.substr(8));
        if (arg.rfind("--sample=", 0) == 0) sample = std::max(1, std::atoi(argv[i] + 9));
        if (arg == "--full-reference") full_reference = true;
        if (arg == "--line-of-sight") line_of_sight = true;
        if (arg.rfind("--angle=", 0) == 0) angle = std::atof(argv[i] + 8);
    }
    const int cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf(
        "Machine: %d cores; plain arithmetic on all of them at once runs at %.2f of one "
        "core's speed each (the ceiling of any parallel efficiency here); load average %s\n",
        cores, velmora::bench::machine_parallel_efficiency(cores),
        velmora::bench::load_average().c_str());
    for (const int n : sizes) {
        if (line_of_sight) {
            velmora::bench::bench_line_of_sight(n, sample, mode_list, cores, angle);
        } else {
            velmora::bench::bench_size(n, sample, full_reference, mode_list, cores);
        }
    }
    std::printf("\nprocess peak (ru_maxrss): %.0f MB\n",
                velmora::bench::process_peak_memory_bytes() / 1048576.0);
    return 0;
}
