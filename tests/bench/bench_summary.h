#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace horodisk::bench {

// A figure the run is held to: the median of one benchmark in milliseconds, or the ratio
// of two medians measured in the same run.
struct Target {
    std::string label;
    std::string benchmark;  // name without the repetition suffix, e.g. "Redraw/2000"
    std::string baseline;   // empty: an absolute median
    double limit = 0;       // milliseconds, or the highest ratio; 0: only reported
};

// Registers a target at static initialisation; returns true so it can seed a constant.
bool AddTarget(Target target);

// Runs f before the application object goes, for scenes kept across benchmark runs.
void AtExit(std::function<void()> f);
void RunAtExit();

// The console report, then a table of every target's median or ratio with its verdict.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    std::map<std::string, double> medianMs_;
};

}  // namespace horodisk::bench
