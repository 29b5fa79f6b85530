/*
 * Runs the benchmarks under a Qt application and closes with the summary table. The order matters:
 * the load is started and the condition recorded before any benchmark runs, and the kept scenes
 * are released while the application object still exists.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_summary.h"
#include "machine_load.h"

int main(int argc, char** argv) {
    // The benchmarks need no screen; a caller may still choose another platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Colours only on a terminal, as the library's own report does.
    bool color = isatty(fileno(stdout));
    // Read before benchmark::Initialize, which removes the flags it recognises from argv.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--benchmark_color=false") == 0) color = false;
    const std::string condition = horodisk::bench::StartLoadIfAsked(argc, argv);
    horodisk::bench::SetCondition(horodisk::bench::ProcessorName() + ", " + condition);
    std::printf("processor: %s\ncondition: %s\n", horodisk::bench::ProcessorName().c_str(),
                condition.c_str());
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    horodisk::bench::SummaryReporter reporter(color ? benchmark::ConsoleReporter::OO_Color
                                                    : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The application is destroyed when main returns, so the hooks must run before that.
    horodisk::bench::RunAtExit();
    benchmark::Shutdown();
    horodisk::bench::StopLoad();
    return 0;
}
