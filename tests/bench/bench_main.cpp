#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_summary.h"

int main(int argc, char** argv) {
    // The benchmarks need no screen; a caller may still choose another platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    horodisk::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    horodisk::bench::RunAtExit();
    benchmark::Shutdown();
    return 0;
}
