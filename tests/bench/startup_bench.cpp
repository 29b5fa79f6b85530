// From constructing the main window to its first painted frame, and the same for a bare Qt
// main window of the same size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QWidget>
#include <memory>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "bench_summary.h"
#include "paint_watch.h"
#include "paired_timing.h"

namespace horodisk::bench {

namespace {

// Times make() through show() to the end of the first paint of the widget that drawn()
// names; the window closes outside the measured time. Not timed by turns: a closed main
// window hands its memory back to the system, and the next window pays for taking it again.
template <class Make, class Drawn>
void TimeToFirstFrame(benchmark::State& state, Make make, Drawn drawn) {
    for (auto _ : state) {
        bool painted = false;
        decltype(make()) window;
        const double s = Seconds([&] {
            window = make();
            PaintWatch watch(drawn(*window));
            window->show();
            painted = watch.WaitForPaints(1);
        });
        if (!painted) {
            state.SkipWithError("no first paint within 5 s");
            return;
        }
        state.SetIterationTime(s);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void StartToFirstFrame(benchmark::State& state) {
    TimeToFirstFrame(
        state, [] { return std::make_unique<Form1>(); },
        [](Form1& w) -> QWidget* { return w.surface(); });
}

void BareWindowToFirstFrame(benchmark::State& state) {
    static const QSize size = Form1().size();
    TimeToFirstFrame(
        state,
        [] {
            auto w = std::make_unique<QMainWindow>();
            w->setCentralWidget(new QWidget);
            w->resize(size);
            return w;
        },
        [](QMainWindow& w) { return w.centralWidget(); });
}

BENCHMARK(StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BareWindowToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

[[maybe_unused]] const bool kTargets[] = {
    AddTarget(Target::RatioOfMedians, "start to first frame / bare main window",
              "StartToFirstFrame", 1.3, "BareWindowToFirstFrame"),
};

}  // namespace

}  // namespace horodisk::bench
