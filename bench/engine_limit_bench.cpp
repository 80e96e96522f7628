// How close the fast cone propagation comes to the machine's limit, on
// synthetic alpine ground (alpine_dem.h):
//
//   engine_limit_bench [--cases=dense,cone20,whole] [--modes=count,...] [--runs=2]
//                      [--threads=N] [--angle-option=0|1|2]
//
//   dense   800², every source cell of the steep ground (not thinned), cone
//           25°: dense cones, every mode, one thread and all threads;
//   cone20  2000², border sources, cone 20°, count: one thread and all;
//   whole   4000², border sources, cone 33°, count: the whole run from files
//           (ESRI DEM and source grid, ESRI result) on all threads, timed by
//           step: reading, sources (preparation, border), engine, writing.
//
// --modes limits the dense case to the modes named (all of them otherwise);
// --angle-option limits the cones' directions in the dense and cone20 cases
// (1: a sector of ±60° around 200°, 2: ±60° around each source's own
// direction).
// Per case and mode: the best of `runs` times, the pairs under a cone and the
// cell tests per pair (a counting run, not timed), the nanoseconds per pair
// on one thread, and the parallel efficiency t(1) / (threads · t(all)) beside
// the machine's own ceiling on plain arithmetic measured in the same run.
// Lines starting with "@" hold "key seconds" for bench/compare_engines.sh,
// which runs this program built on two commits in turn.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "alpine_dem.h"
#include "engine/fast/compute_cones_fast.h"
#include "engine/find_source_border.h"
#include "engine/prepare_sources.h"
#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "machine_ceiling.h"
#include "quiet_platform.h"
#include "timed_run.h"

namespace velmora::bench {
namespace {

struct mode_choice {
    const char* name;
    int method;
    int value_method;
};
constexpr mode_choice all_modes[] = {
    {"reach", 0, 0},       {"count", 1, 0},         {"max_energy", 2, 0}, {"max_velocity", 3, 0},
    {"mean_energy", 2, 1}, {"mean_velocity", 3, 1}, {"envelope", 4, 0},   {"reach_angle", 5, 0},
};

cone_parameters parameters_of(const mode_choice& mode, double cone_angle, int angle_option = 0) {
    cone_parameters p;
    p.angle_option = angle_option;
    p.direction_angle = 200;
    p.range_direction = 60;
    p.method = mode.method;
    p.value_method = mode.value_method;
    p.cone_angle = cone_angle;
    p.speed_factor = 1;
    p.mean_block_mass = 1000;
    return p;
}

struct settings {
    std::vector<std::string> cases{"dense", "cone20", "whole"};
    std::vector<std::string> modes;  // every mode when empty
    int angle_option = 0;
    int runs = 2;
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    double ceiling = 0;
};

void print_key(const std::string& key, double seconds) {
    std::printf("@ %s %.6f\n", key.c_str(), seconds);
}

// One mode on one and on all threads, the runs taken in turn.
void measure_mode(const std::string& name, const alpine_case& a, const mode_choice& mode,
                  double cone_angle, const settings& s) {
    const cone_parameters p = parameters_of(mode, cone_angle, s.angle_option);
    cone_work_counts counts;
    fast_seconds(a, p, 1, &counts);
    double one = 1e300;
    double all = 1e300;
    for (int r = 0; r < s.runs; ++r) {
        one = std::min(one, fast_seconds(a, p, 1));
        all = std::min(all, fast_seconds(a, p, s.threads));
    }
    const double pairs = static_cast<double>(counts.cells_under_cone);
    std::printf("| %s | %s | %.3f | %.3f | %.3g | %.2f | %.2f | %.2f | %.2f |\n", name.c_str(),
                mode.name, one, all, pairs, counts.cells_tested / std::max(pairs, 1.0),
                one / std::max(pairs, 1.0) * 1e9, one / (s.threads * all), s.ceiling);
    print_key(name + "/" + mode.name + "/1", one);
    print_key(name + "/" + mode.name + "/" + std::to_string(s.threads), all);
    std::fflush(stdout);
}

void table_head() {
    std::printf(
        "| case | mode | 1 thread s | all threads s | pairs | tests / pair | ns / pair (1 "
        "thread) | efficiency | machine ceiling |\n|---|---|---|---|---|---|---|---|---|\n");
}

void dense_case(const settings& s) {
    const alpine_case a = alpine_ground(800, 5.0, false);
    std::printf("\ndense 800², %lld sources, cone 25°\n\n", static_cast<long long>(a.source_count));
    table_head();
    for (const mode_choice& m : all_modes) {
        if (s.modes.empty() || std::find(s.modes.begin(), s.modes.end(), m.name) != s.modes.end())
            measure_mode("dense800", a, m, 25, s);
    }
}

void cone20_case(const settings& s) {
    const alpine_case a = alpine_ground(2000);
    std::printf("\n2000², %lld border sources, cone 20°\n\n",
                static_cast<long long>(a.source_count));
    table_head();
    measure_mode("cone2000", a, all_modes[1], 20, s);
    measure_mode("cone2000", a, all_modes[3], 20, s);
}

// The steps of a run (as the run command takes them) from files to a file.
struct run_steps_seconds {
    double read = 0;
    double sources = 0;
    double engine = 0;
    double write = 0;
    double total() const { return read + sources + engine + write; }
};

run_steps_seconds whole_run(const std::string& dem_path, const std::string& source_path,
                            const std::string& result_path, int threads) {
    quiet_platform ui;
    run_steps_seconds t;
    auto start = std::chrono::steady_clock::now();
    value_grid dem;
    grid_header dem_header;
    coded_grid sources;
    grid_header header;
    if (!show_outcome(ui, read_grid(ui, dem, dem_header, "dem", dem_path)) ||
        !show_outcome(ui, read_grid(ui, sources.values, header, "sources", source_path))) {
        std::fprintf(stderr, "reading failed\n");
        return t;
    }
    t.read = seconds_since(start);
    start = std::chrono::steady_clock::now();
    if (!show_outcome(ui, prepare_sources(sources, header, "sources", 1, 0, ui))) {
        std::fprintf(stderr, "sources refused\n");
        return t;
    }
    code_grid border_map;
    find_source_border(sources.codes, border_map, header, 0, 1, -1, true, ui);
    border_map.release();
    t.sources = seconds_since(start);
    start = std::chrono::steady_clock::now();
    coded_grid result;
    compute_cones_fast(dem, header, sources, result, parameters_of(all_modes[1], 33), ui, threads);
    t.engine = seconds_since(start);
    start = std::chrono::steady_clock::now();
    grid_output output;
    if (!show_outcome(ui, open_for_output(result_path, output)) ||
        !show_outcome(ui,
                      write_grid(ui, header, std::move(output), result, "result", esri_format))) {
        std::fprintf(stderr, "writing failed\n");
    }
    t.write = seconds_since(start);
    return t;
}

void whole_case(const settings& s) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "velmora-engine-limit-bench";
    fs::create_directories(folder);
    const std::string dem_path = (folder / "dem.asc").string();
    const std::string source_path = (folder / "sources.asc").string();
    const std::string result_path = (folder / "result.asc").string();
    {
        alpine_case a = alpine_ground(4000, 5.0, false);
        quiet_platform ui;
        coded_grid dem;
        dem.values = std::move(a.dem);
        grid_output output;
        if (!show_outcome(ui, open_for_output(dem_path, output)) ||
            !show_outcome(ui,
                          write_grid(ui, a.header, std::move(output), dem, "dem", esri_format, 2)))
            std::fprintf(stderr, "cannot write %s\n", dem_path.c_str());
        coded_grid sources;
        sources.values.resize(4000, 4000);
        for (std::size_t i = 0; i < sources.values.size(); ++i)
            sources.values.data()[i] = static_cast<float>(a.sources.codes.data()[i]);
        if (!show_outcome(ui, open_for_output(source_path, output)) ||
            !show_outcome(ui, write_grid(ui, a.header, std::move(output), sources, "sources",
                                         esri_format, 0)))
            std::fprintf(stderr, "cannot write %s\n", source_path.c_str());
    }
    run_steps_seconds best;
    best.read = best.sources = best.engine = best.write = 1e300;
    double best_total = 1e300;
    for (int r = 0; r < s.runs; ++r) {
        const run_steps_seconds t = whole_run(dem_path, source_path, result_path, s.threads);
        if (t.total() < best_total) {
            best_total = t.total();
            best = t;
        }
    }
    std::printf("\nwhole 4000² count run from ESRI files, %d threads (best of %d)\n\n", s.threads,
                s.runs);
    std::printf("| read s | sources s | engine s | write s | total s |\n|---|---|---|---|---|\n");
    std::printf("| %.3f | %.3f | %.3f | %.3f | %.3f |\n", best.read, best.sources, best.engine,
                best.write, best.total());
    const std::string key = "whole4000/count/" + std::to_string(s.threads);
    print_key(key + "/read", best.read);
    print_key(key + "/sources", best.sources);
    print_key(key + "/engine", best.engine);
    print_key(key + "/write", best.write);
    print_key(key, best.total());
    fs::remove_all(folder);
}

std::vector<std::string> split(const char* text) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == 0) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*c == 0) break;
        } else {
            part += *c;
        }
    }
    return parts;
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
    using namespace velmora::bench;
    settings s;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--cases=", 8) == 0)
            s.cases = split(argv[i] + 8);
        else if (std::strncmp(argv[i], "--modes=", 8) == 0)
            s.modes = split(argv[i] + 8);
        else if (std::strncmp(argv[i], "--angle-option=", 15) == 0)
            s.angle_option = std::atoi(argv[i] + 15);
        else if (std::strncmp(argv[i], "--runs=", 7) == 0)
            s.runs = std::atoi(argv[i] + 7);
        else if (std::strncmp(argv[i], "--threads=", 10) == 0)
            s.threads = std::atoi(argv[i] + 10);
        else {
            std::fprintf(stderr,
                         "usage: %s [--cases=dense,cone20,whole] [--modes=count,...] [--runs=N] "
                         "[--threads=N] [--angle-option=0|1|2]\n",
                         argv[0]);
            return 2;
        }
    }
    s.ceiling = machine_parallel_efficiency(s.threads);
    std::printf("%d threads; machine ceiling (plain arithmetic, all threads against one): %.2f\n",
                s.threads, s.ceiling);
    print_key("ceiling", s.ceiling);
    for (const std::string& c : s.cases) {
        if (c == "dense")
            dense_case(s);
        else if (c == "cone20")
            cone20_case(s);
        else if (c == "whole")
            whole_case(s);
    }
    return 0;
}
