#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// What the machine itself gives on all its cores: the same arithmetic (many
// independent multiply-adds, as in a vectorised loop) on one thread and then
// on every core at once. Cores that share their units, or a host that is
// busy, show as an efficiency below 1 that no program can beat.

namespace velmora::bench {

inline double arithmetic_seconds(int threads) {
    constexpr int lanes = 16;
    constexpr std::int64_t rounds = 40'000'000;
    std::vector<double> sums(static_cast<std::size_t>(threads) * 8, 0.0);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&sums, t] {
            double a[lanes];
            for (int i = 0; i < lanes; ++i) a[i] = t + i;
            for (std::int64_t n = 0; n < rounds; ++n) {
                for (int i = 0; i < lanes; ++i) a[i] = a[i] * 0.9999999 + 1e-7;
            }
            double s = 0;
            for (int i = 0; i < lanes; ++i) s += a[i];
            sums[static_cast<std::size_t>(t) * 8] = s;
        });
    }
    for (std::thread& t : running) t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of three: one thread's time over that of all cores, each doing
// the same work.
inline double machine_parallel_efficiency(int cores) {
    double one = 1e300;
    double all = 1e300;
    for (int n = 0; n < 3; ++n) {
        one = std::min(one, arithmetic_seconds(1));
        all = std::min(all, arithmetic_seconds(cores));
    }
    return one / all;
}

}  // namespace velmora::bench
