// What a user waits for, up to the frame on the X server (run under Xvfb with
// QT_QPA_PLATFORM=xcb): a resize of the window with a full sketch against a bare Qt window's
// resize to the same size, a hover move against a bare widget's repaint of the same
// rectangle, and loading a sketch with the redraw that follows against the redraw alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "bench_summary.h"
#include "damage_watch.h"
#include "engine/engine.h"
#include "full_sketch.h"
#include "paint_watch.h"
#include "paired_timing.h"

namespace horodisk::bench {

namespace {

bool OnX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Waits for the widget's next paint and then for the X server to have taken every request
// up to it, the frame included.
bool NextFrame(PaintWatch& watch, int paintsBefore) {
    if (!watch.WaitForPaints(paintsBefore + 1)) return false;
    QGuiApplication::sync();
    return true;
}

// Records the region of the paint events a widget receives.
class RegionWatch : public QObject {
  public:
    explicit RegionWatch(QWidget* w) { w->installEventFilter(this); }
    QRect painted;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent*>(e)->region().boundingRect();
        return false;
    }
};

// The program's window with a full sketch, its about panel closed.
struct Program {
    std::unique_ptr<Form1> form = std::make_unique<Form1>();
    std::unique_ptr<PaintWatch> watch;
    std::string error;

    Program() {
        watch = std::make_unique<PaintWatch>(form->surface());
        form->show();
        if (!watch->WaitForPaints(1)) {
            error = "the window never painted";
            return;
        }
        if (auto* ok = form->findChild<QPushButton*>(QStringLiteral("CopyrigntBut(0)")))
            ok->click();
        if (!BuildFullSketch(form->engine())) {
            error = "the sketch did not fill the tables";
            return;
        }
        form->engine().Form_Paint();
        form->Reflect();
        QCoreApplication::processEvents();
    }
};

// A bare Qt main window: a central widget that paints its background, nothing else.
struct Bare {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QWidget* central = new QWidget;
    std::unique_ptr<PaintWatch> watch;

    Bare() {
        window->setCentralWidget(central);
        watch = std::make_unique<PaintWatch>(central);
        window->show();
        watch->WaitForPaints(1);
    }
};

// Minor page faults of this process so far: fresh pages the kernel had to map.
long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The kernel's processor time for this process so far, in seconds: with huge pages a fresh
// buffer takes few faults, but the kernel still clears every byte of it.
double SystemSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_stime.tv_sec) + u.ru_stime.tv_usec * 1e-6;
}

template <class T>
T& Kept() {
    static std::unique_ptr<T> scene;
    if (!scene) {
        scene = std::make_unique<T>();
        AtExit([] { scene.reset(); });
    }
    return *scene;
}

// Seconds from asking for the size to the frame at that size, 0 on failure; the shrink
// before it is not timed.
template <class Window>
double ResizeSeconds(Window& w, PaintWatch& watch, QSize size) {
    int before = watch.paints();
    if (w.size() != size / 2) {
        w.resize(size / 2);
        if (!NextFrame(watch, before)) return 0;
        QCoreApplication::processEvents();
    }
    before = watch.paints();
    bool framed = false;
    const double s = Seconds([&] {
        w.resize(size);
        framed = NextFrame(watch, before);
    });
    return framed ? s : 0;
}

void ResizeToFrame(benchmark::State& state) {
    if (!OnX()) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    Program& p = Kept<Program>();
    Bare& b = Kept<Bare>();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    const int h = static_cast<int>(state.range(0));
    const QSize size(h * 3 / 2, h);
    long faults = 0;
    TimePaired(
        state,
        [&] {
            const long before = MinorFaults();
            const double s = ResizeSeconds(*p.form, *p.watch, size);
            faults += MinorFaults() - before;
            return s;
        },
        [&] { return ResizeSeconds(*b.window, *b.watch, size); });
    // Shrink and grow again: the faults of both, per round.
    state.counters["faults_per_round"] =
        static_cast<double>(faults) / std::max<double>(1, static_cast<double>(state.iterations()));
    if (p.form->size() != size) state.SkipWithError("the window did not take the size");
    state.counters["surface_h"] = p.form->surface()->height();
}

// Seconds from asking for the size to the last damage of the window on the X server after
// which it stays still, 0 on failure; the shrink before it is not timed. `faults` gathers
// the minor page faults of the timed part.
struct KernelShare {
    long faults = 0;
    double systemS = 0;
    int damages = 0;  // damage events of the timed part: more than one frame shows as more
};

template <class Window>
double ResizeToStillSeconds(Window& w, DamageWatch& damage, QSize size, KernelShare& kernel) {
    // The two windows overlap: the one under the other would draw nothing the server shows.
    w.raise();
    damage.SecondsToStill(DamageWatch::Clock::now(), std::chrono::milliseconds(30),
                          std::chrono::milliseconds(300));
    if (w.size() != size / 2) {
        const auto start = DamageWatch::Clock::now();
        w.resize(size / 2);
        if (!(damage.SecondsToStill(start) > 0)) return 0;
    }
    damage.Drain();
    const long faultsBefore = MinorFaults();
    const double systemBefore = SystemSeconds();
    const int damagesBefore = damage.events();
    const auto start = DamageWatch::Clock::now();
    w.resize(size);
    const double s = damage.SecondsToStill(start);
    kernel.faults += MinorFaults() - faultsBefore;
    kernel.systemS += SystemSeconds() - systemBefore;
    kernel.damages += damage.events() - damagesBefore;
    return s;
}

void ResizeToDamage(benchmark::State& state) {
    if (!OnX()) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    Program& p = Kept<Program>();
    Bare& b = Kept<Bare>();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    static DamageWatch programDamage(p.form->winId()), bareDamage(b.window->winId());
    if (!programDamage.ok() || !bareDamage.ok()) {
        state.SkipWithError("no DAMAGE extension on the X server");
        return;
    }
    const int h = static_cast<int>(state.range(0));
    const QSize size(h * 3 / 2, h);
    KernelShare program, bare;
    TimePaired(
        state, [&] { return ResizeToStillSeconds(*p.form, programDamage, size, program); },
        [&] { return ResizeToStillSeconds(*b.window, bareDamage, size, bare); });
    if (p.form->size() != size) state.SkipWithError("the window did not take the size");
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["faults_per_resize"] = static_cast<double>(program.faults) / n;
    state.counters["bare_faults_per_resize"] = static_cast<double>(bare.faults) / n;
    state.counters["sys_ms_per_resize"] = program.systemS * 1e3 / n;
    state.counters["bare_sys_ms_per_resize"] = bare.systemS * 1e3 / n;
    state.counters["damages_per_resize"] = program.damages / n;
    state.counters["bare_damages_per_resize"] = bare.damages / n;
}

// A full redraw of the sketch in the window to the last damage on the X server, against a
// bare window's repaint of the same area: the stroke rows' work as the user sees it.
void RedrawToDamage(benchmark::State& state) {
    if (!OnX()) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    Program& p = Kept<Program>();
    Bare& b = Kept<Bare>();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    static DamageWatch programDamage(p.form->winId()), bareDamage(b.window->winId());
    if (!programDamage.ok() || !bareDamage.ok()) {
        state.SkipWithError("no DAMAGE extension on the X server");
        return;
    }
    const int h = static_cast<int>(state.range(0));
    const QSize size(h * 3 / 2, h);
    // Each at the size and on top before its turn, untimed.
    const auto ready = [&](QWidget& w, DamageWatch& damage) {
        w.raise();
        if (w.size() != size) w.resize(size);
        damage.SecondsToStill(DamageWatch::Clock::now(), std::chrono::milliseconds(30),
                              std::chrono::milliseconds(1000));
        damage.Drain();
    };
    TimePaired(
        state,
        [&] {
            ready(*p.form, programDamage);
            const auto start = DamageWatch::Clock::now();
            p.form->engine().Form_Paint();
            p.form->Reflect();
            return programDamage.SecondsToStill(start);
        },
        [&] {
            ready(*b.window, bareDamage);
            const auto start = DamageWatch::Clock::now();
            b.central->update();
            return bareDamage.SecondsToStill(start);
        });
}

// The window at its start size with "Measure Distance" active, and a bare widget as large
// as its drawing surface.
struct HoverScene : Program {
    HoverSpots spots;
    std::unique_ptr<QWidget> bare = std::make_unique<QWidget>();
    std::unique_ptr<PaintWatch> bareWatch;
    QRect rect;  // what a hover move repaints

    HoverScene() {
        if (!error.empty()) return;
        Engine& e = form->engine();
        e.MenuCommand("MenuMeasureDistance");
        form->Reflect();
        QCoreApplication::processEvents();
        spots = FindHoverSpots(e);
        RegionWatch region(form->surface());
        Move(spots.pointX, spots.pointY);
        const bool picked = e.ui().sel.HoverPoint == spots.point;
        Move(spots.emptyX, spots.emptyY);
        if (!picked || e.ui().sel.HoverPoint != kNone)
            error = "the hover does not pick the point and let it go again";
        rect = region.painted;
        bare->resize(form->surface()->size());
        bareWatch = std::make_unique<PaintWatch>(bare.get());
        bare->show();
        bareWatch->WaitForPaints(1);
    }

    // One mouse move as the window handles it, to its frame: 0 when nothing was painted.
    double Move(double x, double y) {
        const int before = watch->paints();
        bool framed = false;
        const double s = Seconds([&] {
            form->engine().Form_MouseMove(x, y);
            form->Reflect();
            framed = NextFrame(*watch, before);
        });
        return framed ? s : 0;
    }
    double BareRepaint() {
        const int before = bareWatch->paints();
        bool framed = false;
        const double s = Seconds([&] {
            bare->update(rect);
            framed = NextFrame(*bareWatch, before);
        });
        return framed ? s : 0;
    }
};

void HoverMoveToFrame(benchmark::State& state) {
    if (!OnX()) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    HoverScene& s = Kept<HoverScene>();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    bool onPoint = false;
    TimePaired(
        state,
        [&] {
            onPoint = !onPoint;
            return onPoint ? s.Move(s.spots.pointX, s.spots.pointY)
                           : s.Move(s.spots.emptyX, s.spots.emptyY);
        },
        [&] { return s.BareRepaint(); });
    state.counters["rect_w"] = s.rect.width();
    state.counters["rect_h"] = s.rect.height();
}

// Loading a full sketch as the file window's OK does, and the repaint that shows it.
struct LoadScene : Program {
    QTemporaryDir dir;
    std::string path;

    LoadScene() {
        if (!error.empty()) return;
        path = dir.filePath(QStringLiteral("full.hdk")).toStdString();
        if (!form->engine().SaveSketch(path)) error = "the save failed";
    }
    double Redraw(bool load) {
        const int before = watch->paints();
        bool ok = true;
        const double s = Seconds([&] {
            // Loading redraws the window itself.
            if (load)
                ok = form->engine().LoadSketch(path);
            else
                form->engine().Form_Paint();
            form->Reflect();
            ok = NextFrame(*watch, before) && ok;
        });
        return ok ? s : 0;
    }
};

void LoadAndRedraw(benchmark::State& state) {
    LoadScene& s = Kept<LoadScene>();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    TimePaired(
        state, [&] { return s.Redraw(true); }, [&] { return s.Redraw(false); });
    if (s.form->engine().tables().CountObjects() != SketchTables::kUsable)
        state.SkipWithError("the loaded sketch lost objects");
}

BENCHMARK(ResizeToFrame)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(ResizeToDamage)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(RedrawToDamage)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(HoverMoveToFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(LoadAndRedraw)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);

[[maybe_unused]] const bool kTargets[] = {
    AddTarget(Target::PairedRatio, "resize to frame 1000 px / bare window", "ResizeToFrame/1000",
              1.5),
    AddTarget(Target::PairedRatio, "resize to frame 2000 px / bare window", "ResizeToFrame/2000",
              1.5),
    AddTarget(Target::PairedRatio, "resize to frame 4000 px / bare window", "ResizeToFrame/4000",
              1.5),
    AddTarget(Target::PairedRatio, "resize to last damage 1000 px / bare window",
              "ResizeToDamage/1000", 1.2),
    AddTarget(Target::PairedRatio, "resize to last damage 2000 px / bare window",
              "ResizeToDamage/2000", 1.2),
    AddTarget(Target::PairedRatio, "resize to last damage 4000 px / bare window",
              "ResizeToDamage/4000", 1.2),
    AddTarget(Target::PairedRatio, "full redraw to last damage 1000 px / bare repaint",
              "RedrawToDamage/1000"),
    AddTarget(Target::PairedRatio, "full redraw to last damage 2000 px / bare repaint",
              "RedrawToDamage/2000"),
    AddTarget(Target::PairedRatio, "full redraw to last damage 4000 px / bare repaint",
              "RedrawToDamage/4000"),
    AddTarget(Target::PairedRatio, "hover move to frame / bare widget repaint", "HoverMoveToFrame",
              1.2),
    AddTarget(Target::PairedRatio, "load + redraw to frame / redraw alone", "LoadAndRedraw", 1.2),
};

}  // namespace

}  // namespace horodisk::bench
