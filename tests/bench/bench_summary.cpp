/*
 * Collects the median, minimum and maximum of each benchmark as the library reports them, then
 * prints one row per registered target. Targets and exit hooks are registered in lists shared by
 * the whole program. ReportRuns fills a map keyed by benchmark name, and Finalize looks the
 * targets up in it, so a target's name must match the key built there exactly.
 */
#include "bench_summary.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace horodisk::bench {

namespace {
// A function-local static is built on first use, so targets can be added from other files' static
// initialisers whatever order those run in.
std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}
std::vector<std::function<void()>>& ExitHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
std::string& Condition() {
    static std::string condition = "idle";
    return condition;
}
}  // namespace

void SetCondition(std::string condition) {
    Condition() = std::move(condition);
}

bool AddTarget(Target::Kind kind, std::string label, std::string benchmark, double limit,
               std::string baseline) {
    Targets().push_back({kind, std::move(label), std::move(benchmark), limit, std::move(baseline)});
    return true;
}

void WithMinMax(benchmark::internal::Benchmark* b) {
    // The names "min" and "max" are the ones ReportRuns looks for in aggregate_name; the two must
    // change together.
    b->ComputeStatistics("min", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    });
    b->ComputeStatistics("max", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    });
}

void AtExit(std::function<void()> f) {
    ExitHooks().push_back(std::move(f));
}

void RunAtExit() {
    // Last registered runs first, so a hook may rely on what was registered before it. A hook must
    // not call AtExit: growing the vector would invalidate the iterators of this loop.
    for (auto it = ExitHooks().rbegin(); it != ExitHooks().rend(); ++it) (*it)();
    ExitHooks().clear();
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Single repetitions are skipped; only aggregates carry the figures for the table, so a
        // benchmark run without them shows as "not run".
        if (run.error_occurred || run.run_type != Run::RT_Aggregate) continue;
        const std::string& kind = run.aggregate_name;
        if (kind != "median" && kind != "min" && kind != "max") continue;
        // Rebuilds the short name from its parts: "Redraw" with args "2000" gives "Redraw/2000".
        // Variants that differ only in other parts, such as the thread count, share one entry and
        // the last reported wins.
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        Figures& m = medians_[name];
        // The adjusted time is in the run's own unit; dividing by the units per second gives
        // seconds. So 250 us / 1e6 * 1e3 = 0.25 ms.
        const double ms =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        // The spread of the ratio is the spread of the repetitions' medians.
        const auto r = run.counters.find("ratio");
        const double ratio = r != run.counters.end() ? r->second.value : 0.0;
        if (kind == "min") {
            // The library aggregates counters separately from times, so this is the lowest ratio
            // of all repetitions, not necessarily that of the fastest one.
            m.minMs = ms;
            m.minRatio = ratio;
            continue;
        }
        if (kind == "max") {
            m.maxMs = ms;
            m.maxRatio = ratio;
            continue;
        }
        m.ms = ms;
        if (const auto r = run.counters.find("ratio"); r != run.counters.end()) m.ratio = r->second;
        if (const auto b = run.counters.find("baseline_ms"); b != run.counters.end())
            m.baselineMs = b->second;
    }
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fprintf(out, "\n%s\n%-48s %9s %9s %9s %11s %19s %6s  %s\n", Condition().c_str(), "target",
                 "min ms", "median ms", "max ms", "baseline ms", "ratio min/med/max", "limit",
                 "verdict");
    for (const Target& t : Targets()) {
        const auto found = medians_.find(t.benchmark);
        const auto base = medians_.find(t.baseline);
        // Past this check `base` is valid for RatioOfMedians, the one kind that dereferences it
        // below.
        if (found == medians_.end() ||
            (t.kind == Target::RatioOfMedians && base == medians_.end())) {
            std::fprintf(out, "%-48s %9s\n", t.label.c_str(), "not run");
            continue;
        }
        const Figures& m = found->second;
        std::fprintf(out, "%-48s %9.4g %9.4g %9.4g", t.label.c_str(), m.minMs, m.ms, m.maxMs);
        if (t.kind == Target::Median) {
            if (t.limit > 0)
                std::fprintf(out, " %11s %7s %4.2fms  %s", "", "", t.limit,
                             m.ms <= t.limit ? "met" : "MISSED");
            std::fprintf(out, "\n");
            continue;
        }
        // A paired target uses the median of the ratios measured by turns, which can differ from
        // the quotient of the two medians. The other kind divides: 6 ms against a baseline of 4 ms
        // gives 1.5.
        const double baselineMs = t.kind == Target::PairedRatio ? m.baselineMs : base->second.ms;
        const double ratio = t.kind == Target::PairedRatio ? m.ratio : m.ms / baselineMs;
        if (t.kind == Target::PairedRatio)
            std::fprintf(out, " %11.4g %5.2f/%5.2f/%5.2f", baselineMs, m.minRatio, ratio,
                         m.maxRatio);
        else
            std::fprintf(out, " %11.4g %19.3f", baselineMs, ratio);
        // The limit itself still passes: with a limit of 1.5, a ratio of 1.5 is "met" and 1.51 is
        // "MISSED".
        if (t.limit > 0)
            std::fprintf(out, " %6.2f  %s", t.limit, ratio <= t.limit ? "met" : "MISSED");
        std::fprintf(out, "\n");
    }
    std::fflush(out);
}

}  // namespace horodisk::bench
