// Drag Point to the frame (under Xvfb with QT_QPA_PLATFORM=xcb): one pointer move with a
// full sketch in which every point and object is built on the dragged point (the recompute
// of all of them and the repaint), against the full redraw of the same sketch alone. And
// Move the Plane with the same sketch: every point mapped by the isometry and the whole
// construction rebuilt, per pointer move.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <cmath>
#include <memory>
#include <string>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "bench_summary.h"
#include "engine/engine.h"
#include "full_sketch.h"
#include "paint_watch.h"
#include "paired_timing.h"

namespace horodisk::bench {

namespace {

bool NextFrame(PaintWatch& watch, int paintsBefore) {
    if (!watch.WaitForPaints(paintsBefore + 1)) return false;
    QGuiApplication::sync();
    return true;
}

// The window at the size asked for, with the drag sketch (full_sketch.h) built in it and A
// pressed on under the tool (Drag Point, or Move the Plane).
struct DragScene {
    std::unique_ptr<Form1> form = std::make_unique<Form1>();
    std::unique_ptr<PaintWatch> watch;
    std::string error;
    double ax = 0, ay = 0, bx = 0, by = 0;  // the two places the drag goes between, in mm
    bool atB = false;

    DragScene(int px, const char* tool) {
        watch = std::make_unique<PaintWatch>(form->surface());
        form->resize(px, px);
        form->show();
        if (!watch->WaitForPaints(1)) {
            error = "the window never painted";
            return;
        }
        if (auto* ok = form->findChild<QPushButton*>(QStringLiteral("CopyrigntBut(0)")))
            ok->click();
        QCoreApplication::processEvents();
        Engine& e = form->engine();
        const DragSketch sketch = BuildDragSketch(e);
        if (!sketch.error.empty()) {
            error = sketch.error;
            return;
        }
        ax = sketch.ax;
        ay = sketch.ay;
        bx = sketch.bx;
        by = sketch.by;
        e.MenuCommand(tool);
        e.Form_MouseMove(ax, ay);
        e.Form_MouseDown();
        form->Reflect();
        QCoreApplication::processEvents();
    }
    ~DragScene() {
        if (form) form->engine().Form_MouseUp();
    }

    double Move() {
        const int before = watch->paints();
        atB = !atB;
        bool framed = false;
        const double s = Seconds([&] {
            form->engine().Form_MouseMove(atB ? bx : ax, atB ? by : ay);
            form->Reflect();
            framed = NextFrame(*watch, before);
        });
        return framed ? s : 0;
    }
    double Redraw() {
        const int before = watch->paints();
        bool framed = false;
        const double s = Seconds([&] {
            form->engine().Form_Paint();
            form->Reflect();
            framed = NextFrame(*watch, before);
        });
        return framed ? s : 0;
    }
};

template <const char* kTool>
void ToolFrame(benchmark::State& state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    static std::unique_ptr<DragScene> scene;
    if (!scene) {
        scene = std::make_unique<DragScene>(static_cast<int>(state.range(0)), kTool);
        AtExit([] { scene.reset(); });
    }
    if (!scene->error.empty()) {
        state.SkipWithError(scene->error.c_str());
        return;
    }
    TimePaired(
        state, [&] { return scene->Move(); }, [&] { return scene->Redraw(); });
}

constexpr char kDragPoint[] = "MenuDragPoint";
constexpr char kMovePlane[] = "MenuMovePlane";
void DragFrame(benchmark::State& state) {
    ToolFrame<kDragPoint>(state);
}
void PlaneFrame(benchmark::State& state) {
    ToolFrame<kMovePlane>(state);
}

BENCHMARK(DragFrame)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(PlaneFrame)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);

[[maybe_unused]] const bool kTargets[] = {
    AddTarget(Target::Median, "drag move to frame, 199 points and objects built on it",
              "DragFrame/1000", 8.0),
    AddTarget(Target::PairedRatio, "drag move to frame / full redraw alone", "DragFrame/1000"),
    AddTarget(Target::Median, "plane move to frame, the full sketch mapped and rebuilt",
              "PlaneFrame/1000", 8.0),
};

}  // namespace

}  // namespace horodisk::bench
