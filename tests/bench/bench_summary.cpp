#include "bench_summary.h"

#include <cstdio>

namespace horodisk::bench {

namespace {
std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}
std::vector<std::function<void()>>& ExitHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

bool AddTarget(Target::Kind kind, std::string label, std::string benchmark, double limit,
               std::string baseline) {
    Targets().push_back({kind, std::move(label), std::move(benchmark), limit, std::move(baseline)});
    return true;
}

void AtExit(std::function<void()> f) {
    ExitHooks().push_back(std::move(f));
}

void RunAtExit() {
    for (auto it = ExitHooks().rbegin(); it != ExitHooks().rend(); ++it) (*it)();
    ExitHooks().clear();
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Aggregate ||
            run.aggregate_name != "median")
            continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        Figures& m = medians_[name];
        m.ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        if (const auto r = run.counters.find("ratio"); r != run.counters.end()) m.ratio = r->second;
        if (const auto b = run.counters.find("baseline_ms"); b != run.counters.end())
            m.baselineMs = b->second;
    }
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-44s %12s %12s %8s %8s  %s\n", "target", "median ms", "baseline ms",
                 "ratio", "limit", "verdict");
    for (const Target& t : Targets()) {
        const auto found = medians_.find(t.benchmark);
        const auto base = medians_.find(t.baseline);
        if (found == medians_.end() ||
            (t.kind == Target::RatioOfMedians && base == medians_.end())) {
            std::fprintf(out, "%-44s %12s\n", t.label.c_str(), "not run");
            continue;
        }
        const Figures& m = found->second;
        if (t.kind == Target::Median) {
            if (t.limit > 0)
                std::fprintf(out, "%-44s %12.4g %12s %8s %6.2fms  %s\n", t.label.c_str(), m.ms, "",
                             "", t.limit, m.ms <= t.limit ? "met" : "MISSED");
            else
                std::fprintf(out, "%-44s %12.4g\n", t.label.c_str(), m.ms);
            continue;
        }
        const double baselineMs = t.kind == Target::PairedRatio ? m.baselineMs : base->second.ms;
        const double ratio = t.kind == Target::PairedRatio ? m.ratio : m.ms / baselineMs;
        if (t.limit > 0)
            std::fprintf(out, "%-44s %12.4g %12.4g %8.3f %8.2f  %s\n", t.label.c_str(), m.ms,
                         baselineMs, ratio, t.limit, ratio <= t.limit ? "met" : "MISSED");
        else
            std::fprintf(out, "%-44s %12.4g %12.4g %8.3f\n", t.label.c_str(), m.ms, baselineMs,
                         ratio);
    }
    std::fflush(out);
}

}  // namespace horodisk::bench
