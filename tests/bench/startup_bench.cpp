// From constructing the main window to its first painted frame, side by side with a bare
// Qt main window of the same size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QWidget>
#include <chrono>
#include <memory>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "bench_summary.h"
#include "paint_watch.h"

namespace horodisk::bench {

namespace {

using Clock = std::chrono::steady_clock;

QSize StartSize() {
    static const QSize size = Form1().size();
    return size;
}

// Times make() and show() up to the end of the first paint of the widget that drawn()
// names; the windows are closed outside the measured time.
template <class Window, class Make, class Drawn>
void TimeToFirstFrame(benchmark::State& state, Make make, Drawn drawn) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<Window> window = make();
        PaintWatch watch(drawn(*window));
        window->show();
        const bool painted = watch.WaitForPaints(1);
        const Clock::time_point end = Clock::now();
        if (!painted) {
            state.SkipWithError("no first paint within 5 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void StartToFirstFrame(benchmark::State& state) {
    TimeToFirstFrame<Form1>(
        state, [] { return std::make_unique<Form1>(); },
        [](Form1& w) -> QWidget* { return w.surface(); });
}

void BareWindowToFirstFrame(benchmark::State& state) {
    const QSize size = StartSize();
    TimeToFirstFrame<QMainWindow>(
        state,
        [size] {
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

const bool kTargets[] = {
    AddTarget({"start to first frame / bare main window", "StartToFirstFrame",
               "BareWindowToFirstFrame", 1.3}),
};

}  // namespace

}  // namespace horodisk::bench
