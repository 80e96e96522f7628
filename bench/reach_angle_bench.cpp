// The reach-angle map against a count run at its lowest slope, on the
// synthetic alpine ground of cone_engine_bench.
//
//   reach_angle_bench [--sizes=1000,2000] [--slope=20] [--runs=3]
//
// Both are one pass over the same sources with the same search windows and
// the same cells under the cone at the lowest slope; the angle map records a
// steepness where the count adds one. For each size: the best of `runs`
// times of each, taken in turn, on the fast engine with one thread and with
// all cores, and their ratio; each map is checked to be the same on one
// thread and on all cores.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "alpine_dem.h"
#include "engine/fast/compute_cones_fast.h"

namespace velmora::bench {
namespace {

struct timed {
    double seconds = 1e300;
    std::vector<float> values;
    std::vector<std::int32_t> codes;
};

void run_once(const alpine_case& a, const cone_parameters& p, int threads, timed& best) {
    grid_header header = a.header;
    coded_grid result;
    silent_progress quiet;
    const auto start = std::chrono::steady_clock::now();
    compute_cones_fast(a.dem, header, a.sources, result, p, quiet, threads, nullptr);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best.seconds = std::min(best.seconds, s);
    if (result.ready) {
        best.codes.assign(result.codes.data(), result.codes.data() + result.codes.size());
    } else {
        best.values.assign(result.values.data(), result.values.data() + result.values.size());
    }
}

std::vector<int> numbers_of(const std::string& list) {
    std::vector<int> out;
    for (std::size_t from = 0; from < list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        out.push_back(std::atoi(list.substr(from, comma - from).c_str()));
        from = comma + 1;
    }
    return out;
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
    using namespace velmora;
    using namespace velmora::bench;
    std::vector<int> sizes = {1000, 2000};
    double slope = 20;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--sizes=", 0) == 0) sizes = numbers_of(a.substr(8));
        if (a.rfind("--slope=", 0) == 0) slope = std::atof(a.substr(8).c_str());
        if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.substr(7).c_str()));
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("lowest slope %.1f deg, best of %d, %d cores\n", slope, runs, cores);
    std::printf("%6s %9s %12s %12s %8s %12s %12s %8s\n", "size", "sources", "count 1t s",
                "angles 1t s", "ratio", "count all s", "angles all", "ratio");
    for (const int n : sizes) {
        const alpine_case a = alpine_ground(n);
        cone_parameters count;
        count.method = 1;
        count.cone_angle = slope;
        cone_parameters angles = count;
        angles.method = 5;
        timed c1, a1, call, aall;
        for (int r = 0; r < runs; ++r) {
            run_once(a, count, 1, c1);
            run_once(a, angles, 1, a1);
            run_once(a, count, 0, call);
            run_once(a, angles, 0, aall);
        }
        if (a1.values != aall.values || c1.codes != call.codes) {
            std::printf("%d: one thread and all cores differ\n", n);
            return 1;
        }
        std::printf("%6d %9lld %12.3f %12.3f %8.2f %12.3f %12.3f %8.2f\n", n,
                    static_cast<long long>(a.source_count), c1.seconds, a1.seconds,
                    a1.seconds / c1.seconds, call.seconds, aall.seconds,
                    aall.seconds / call.seconds);
    }
    return 0;
}
