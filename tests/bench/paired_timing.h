#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace horodisk::bench {

// Seconds that f takes.
template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Runs the program's variant and a baseline by turns, each timed by the callable itself
// (in seconds), so that both see the same load on the machine. The benchmark's time is
// the program's; the counters hold the baseline's median and the median of the paired
// ratios. Use with UseManualTime().
template <class Program, class Baseline>
void TimePaired(benchmark::State& state, Program program, Baseline baseline) {
    std::vector<double> baselineS, ratios;
    bool programFirst = true;
    for (auto _ : state) {
        // Taking turns at going first keeps warm caches from favouring either.
        double p, b;
        if (programFirst) {
            p = program();
            b = baseline();
        } else {
            b = baseline();
            p = program();
        }
        programFirst = !programFirst;
        if (!(p > 0) || !(b > 0)) {
            state.SkipWithError("a variant failed");
            return;
        }
        state.SetIterationTime(p);
        baselineS.push_back(b);
        ratios.push_back(p / b);
    }
    state.counters["baseline_ms"] = Median(baselineS) * 1e3;
    state.counters["ratio"] = Median(ratios);
}

}  // namespace horodisk::bench
