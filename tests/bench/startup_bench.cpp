// The program's start to its first painted frame, next to a bare Qt main window of the same
// size: as whole processes (what a user waits for), and in-process from constructing the
// window (what our own start-up code costs).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "bench_summary.h"
#include "damage_watch.h"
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

// Seconds from spawning a start probe to its end right after its first frame; 0 on failure.
double ProcessSeconds(const char* probe) {
    char* argv[] = {const_cast<char*>(probe), nullptr};
    pid_t pid = 0;
    int status = 0;
    const double s = Seconds([&] {
        if (posix_spawn(&pid, probe, nullptr, nullptr, argv, environ) != 0) return;
        waitpid(pid, &status, 0);
    });
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : 0;
}

void ProcessStartToFirstFrame(benchmark::State& state) {
    TimePaired(
        state, [] { return ProcessSeconds(HORODISK_START_PROBE); },
        [] { return ProcessSeconds(HORODISK_BARE_PROBE); });
}

// The same against a bare window with the program's kinds of widget (a menu bar, a group
// box with labels, a text box): like the program it loads the fonts and the widget styles,
// which a window without text never does.
void ProcessStartToFirstFrameVsMenuBar(benchmark::State& state) {
    TimePaired(
        state, [] { return ProcessSeconds(HORODISK_START_PROBE); },
        [] { return ProcessSeconds(HORODISK_BARE_MENU_PROBE); });
}

// Seconds from spawning a start probe to the last damage on the screen after which it
// stays still: the frame as the user sees it, menus and all. The probe stays until it is
// ended, outside the measured time. 0 on failure.
double ProcessSecondsToStill(const char* probe, DamageWatch& damage) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("HORODISK_PROBE_STAY=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(probe), nullptr};
    damage.Drain();
    pid_t pid = 0;
    const auto start = DamageWatch::Clock::now();
    if (posix_spawn(&pid, probe, nullptr, nullptr, argv, envp.data()) != 0) return 0;
    const double s = damage.SecondsToStill(start, std::chrono::milliseconds(150));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The window's going damages the screen too: let it settle, untimed.
    damage.SecondsToStill(DamageWatch::Clock::now(), std::chrono::milliseconds(60),
                          std::chrono::milliseconds(500));
    return s;
}

void ProcessStartToDamage(benchmark::State& state) {
    static DamageWatch damage;  // the root window: the probe's window is not ours
    if (!damage.ok()) {
        state.SkipWithError("needs an X server with the DAMAGE extension");
        return;
    }
    TimePaired(
        state, [] { return ProcessSecondsToStill(HORODISK_START_PROBE, damage); },
        [] { return ProcessSecondsToStill(HORODISK_BARE_MENU_PROBE, damage); });
}

BENCHMARK(ProcessStartToDamage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(ProcessStartToFirstFrameVsMenuBar)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(BareWindowToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);

[[maybe_unused]] const bool kTargets[] = {
    AddTarget(Target::PairedRatio, "start to last damage / bare with the same widgets",
              "ProcessStartToDamage", 1.2),
    AddTarget(Target::PairedRatio, "program start to first frame / bare program",
              "ProcessStartToFirstFrame"),
    AddTarget(Target::PairedRatio, "  the same / bare program with menus, box, text",
              "ProcessStartToFirstFrameVsMenuBar", 1.3),
    AddTarget(Target::RatioOfMedians, "  in-process, window to first frame / bare",
              "StartToFirstFrame", 0, "BareWindowToFirstFrame"),
};

}  // namespace

}  // namespace horodisk::bench
