// The passage frequency against a maximum-energy run of the same project, on
// the synthetic alpine ground of cone_engine_bench.
//
//   frequency_bench [--sizes=1000,2000] [--mean=33] [--sd=2] [--energies=30,300] [--runs=3]
//                   [--threads=N]
//
// The run takes the cone at the mean slope; the frequency follows every
// pair down to four deviations below it and adds, for each, the share of
// slopes under which the block arrives, for all blocks and for each energy
// threshold. Both on the fast engine with all cores (or N threads), the
// best of `runs` each, taken in turn; the frequency is checked to be the
// same on one thread and on those.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "alpine_dem.h"
#include "engine/passage_frequency.h"
#include "timed_run.h"

namespace velmora::bench {
namespace {

double frequency_run(const alpine_case& a, const frequency_parameters& p, int threads,
                     std::vector<value_grid>& bands) {
    grid_header header = a.header;
    silent_progress quiet;
    const auto start = std::chrono::steady_clock::now();
    passage_frequency(a.dem, header, a.sources, {0.001, nullptr}, p, bands, quiet,
                      {engine_options::kind::fast, threads});
    return seconds_since(start);
}

std::vector<double> numbers_of(const std::string& list) {
    std::vector<double> out;
    for (std::size_t from = 0; from < list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        out.push_back(std::atof(list.substr(from, comma - from).c_str()));
        from = comma + 1;
    }
    return out;
}

bool same_bits(const std::vector<value_grid>& a, const std::vector<value_grid>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!std::equal(a[k].data(), a[k].data() + a[k].size(), b[k].data())) return false;
    return true;
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
    using namespace velmora;
    using namespace velmora::bench;
    std::vector<double> sizes = {1000, 2000};
    std::vector<double> energies = {30, 300};
    double mean = 33;
    double sd = 2;
    int runs = 3;
    int threads = 0;  // all cores
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--sizes=", 0) == 0) sizes = numbers_of(a.substr(8));
        if (a.rfind("--energies=", 0) == 0) energies = numbers_of(a.substr(11));
        if (a.rfind("--mean=", 0) == 0) mean = std::atof(a.substr(7).c_str());
        if (a.rfind("--sd=", 0) == 0) sd = std::atof(a.substr(5).c_str());
        if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.substr(7).c_str()));
        if (a.rfind("--threads=", 0) == 0) threads = std::max(0, std::atoi(a.substr(10).c_str()));
    }
    const int cores =
        threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const slope_distribution slopes{slope_distribution::kind::normal, mean, sd};
    std::printf("cone slope %.1f, sd %.1f (floor %.1f), %zu thresholds, best of %d, %d threads\n",
                mean, sd, frequency_floor(slopes), energies.size(), runs, cores);
    std::printf("%6s %9s %14s %14s %8s\n", "size", "sources", "max energy s", "frequency s",
                "ratio");
    for (const double size : sizes) {
        const alpine_case a = alpine_ground(static_cast<std::int32_t>(size));
        cone_parameters energy;
        energy.method = 2;
        energy.cone_angle = mean;
        energy.speed_factor = 1;
        energy.mean_block_mass = 2700;
        frequency_parameters frequency;
        frequency.cone = energy;
        frequency.slopes = slopes;
        frequency.energies = energies;
        double run_best = 1e300;
        double frequency_best = 1e300;
        std::vector<value_grid> all_cores;
        for (int r = 0; r < runs; ++r) {
            run_best = std::min(run_best, fast_seconds(a, energy, threads));
            frequency_best =
                std::min(frequency_best, frequency_run(a, frequency, threads, all_cores));
        }
        std::vector<value_grid> one_thread;
        frequency_run(a, frequency, 1, one_thread);
        if (!same_bits(one_thread, all_cores)) {
            std::printf("%g: one thread and all cores differ\n", size);
            return 1;
        }
        std::printf("%6g %9lld %14.3f %14.3f %8.2f\n", size, static_cast<long long>(a.source_count),
                    run_best, frequency_best, frequency_best / run_best);
    }
    return 0;
}
