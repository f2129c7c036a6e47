#pragma once

// Paired runs on a shared machine: each round times the measured work and its
// yardstick back to back, so a load that comes and goes touches both alike.
// Reports the medians, the ranges and the median of the per-round ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace q3bench {

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times rounds, each giving its measured and its yardstick milliseconds in
// that order, and reports the medians, the ranges and the median ratio.
inline void runPairedRounds(benchmark::State& state, const std::function<std::pair<double, double>()>& round)
{
    std::vector<double> m;
    std::vector<double> y;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto [a, b] = round();
        m.push_back(a);
        y.push_back(b);
        ratios.push_back(a / b);
        state.SetIterationTime(a / 1000);
    }
    if (m.empty())
        return;
    state.counters["ms"] = medianOf(m);
    state.counters["ms_min"] = *std::min_element(m.begin(), m.end());
    state.counters["ms_max"] = *std::max_element(m.begin(), m.end());
    state.counters["ref_ms"] = medianOf(y);
    state.counters["ref_min"] = *std::min_element(y.begin(), y.end());
    state.counters["ref_max"] = *std::max_element(y.begin(), y.end());
    state.counters["ratio"] = medianOf(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

// Rounds of the measured work and its yardstick, each going first in every
// other round, so that neither always meets the caches the other left.
inline void runPaired(benchmark::State& state, const std::function<void()>& measured,
    const std::function<void()>& yardstick)
{
    bool measuredFirst = false;
    runPairedRounds(state, [&] {
        measuredFirst = !measuredFirst;
        if (measuredFirst) {
            const double a = millisecondsOf(measured);
            return std::pair(a, millisecondsOf(yardstick));
        }
        const double b = millisecondsOf(yardstick);
        return std::pair(millisecondsOf(measured), b);
    });
}

} // namespace q3bench
