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

bool AddTarget(Target target) {
    Targets().push_back(std::move(target));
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
        medianMs_[name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
    }
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-44s %12s %12s %10s %8s  %s\n", "target", "median ms", "baseline ms",
                 "ratio", "limit", "verdict");
    for (const Target& t : Targets()) {
        const auto m = medianMs_.find(t.benchmark);
        const auto b = t.baseline.empty() ? medianMs_.end() : medianMs_.find(t.baseline);
        if (m == medianMs_.end() || (!t.baseline.empty() && b == medianMs_.end())) {
            std::fprintf(out, "%-44s %12s %12s %10s %8s  %s\n", t.label.c_str(), "-", "-", "-",
                         "-", "not run (needs repetitions)");
            continue;
        }
        if (t.baseline.empty() && t.limit <= 0) {
            std::fprintf(out, "%-44s %12.4f\n", t.label.c_str(), m->second);
        } else if (t.baseline.empty()) {
            const bool met = m->second <= t.limit;
            std::fprintf(out, "%-44s %12.4f %12s %10s %6.2fms  %s\n", t.label.c_str(), m->second,
                         "", "", t.limit, met ? "met" : "MISSED");
        } else {
            const double ratio = m->second / b->second;
            const bool met = ratio <= t.limit;
            std::fprintf(out, "%-44s %12.4f %12.4f %10.3f %8.2f  %s\n", t.label.c_str(),
                         m->second, b->second, ratio, t.limit, met ? "met" : "MISSED");
        }
    }
    std::fflush(out);
}

}  // namespace horodisk::bench
