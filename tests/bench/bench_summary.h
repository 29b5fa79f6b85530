#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace horodisk::bench {

// A figure the run is held to: the median of one benchmark in milliseconds, or a ratio to
// a baseline. A paired baseline is timed by turns with the benchmark (TimePaired sets the
// counters "ratio" and "baseline_ms"); otherwise the baseline is a benchmark of its own.
struct Target {
    enum Kind { Median, PairedRatio, RatioOfMedians };
    Kind kind;
    std::string label;
    std::string benchmark;  // name without the repetition suffix, e.g. "Redraw/2000"
    double limit = 0;       // milliseconds, or the highest ratio; 0: only reported
    std::string baseline;   // RatioOfMedians: the baseline benchmark
};

// Registers a target at static initialisation; returns true so it can seed a constant.
bool AddTarget(Target::Kind kind, std::string label, std::string benchmark, double limit = 0,
               std::string baseline = {});

// Adds the fastest and the slowest repetition to a benchmark's aggregates, for the table:
// BENCHMARK(...)->Apply(WithMinMax).
void WithMinMax(benchmark::internal::Benchmark* b);

// Runs f before the application object goes, for scenes kept across benchmark runs.
void AtExit(std::function<void()> f);
void RunAtExit();

// The processor and the load the run had, for the heading of the closing table.
void SetCondition(std::string condition);

// The console report, then a table of every target's median or ratio with its verdict.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Figures {
        double ms = 0, minMs = 0, maxMs = 0, baselineMs = 0, ratio = 0, minRatio = 0, maxRatio = 0;
    };
    std::map<std::string, Figures> medians_;
};

}  // namespace horodisk::bench
