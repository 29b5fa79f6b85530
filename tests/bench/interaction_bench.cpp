// What a user waits for between frames on a full sketch: a hover move with its repaint,
// picking an object under the mouse, saving and loading the sketch.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "bench_summary.h"
#include "engine/engine.h"
#include "full_sketch.h"
#include "null_surface.h"
#include "paint_watch.h"
#include "support/engine_seam.h"
#include "support/fake_host.h"

namespace horodisk::bench {

namespace {

// The real window at its start size with a full sketch and "Measure Distance" active.
class HoverScene {
  public:
    HoverScene();

    std::unique_ptr<Form1> form;
    std::unique_ptr<PaintWatch> watch;
    HoverSpots spots;
    std::string error;

    // One mouse move as the window handles it: the engine, the mirror, the repaint.
    void MoveTo(double x, double y) {
        form->engine().Form_MouseMove(x, y);
        form->Reflect();
        QCoreApplication::processEvents();
    }
};

HoverScene::HoverScene() : form(std::make_unique<Form1>()) {
    watch = std::make_unique<PaintWatch>(form->surface());
    form->show();
    if (!watch->WaitForPaints(1)) {
        error = "the window never painted";
        return;
    }
    if (auto* ok = form->findChild<QPushButton*>(QStringLiteral("CopyrigntBut(0)"))) ok->click();
    Engine& e = form->engine();
    if (e.layout().CopyrightVisible) {
        error = "the about panel stayed open";
        return;
    }
    if (!BuildFullSketch(e)) {
        error = "the sketch did not fill the tables";
        return;
    }
    e.Form_Paint();
    e.MenuCommand("MenuMeasureDistance");
    form->Reflect();
    QCoreApplication::processEvents();

    spots = FindHoverSpots(e);
    MoveTo(spots.pointX, spots.pointY);
    const bool picked = e.ui().sel.HoverPoint == spots.point;
    MoveTo(spots.emptyX, spots.emptyY);
    if (!picked || e.ui().sel.HoverPoint != kNone)
        error = "the hover does not pick the point and let it go again";
}

HoverScene& Hover() {
    static std::unique_ptr<HoverScene> scene;
    if (!scene) {
        scene = std::make_unique<HoverScene>();
        AtExit([] { scene.reset(); });
    }
    return *scene;
}

void HoverMove(benchmark::State& state) {
    HoverScene& s = Hover();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const int paintsBefore = s.watch->paints();
    bool onPoint = false;
    for (auto _ : state) {
        onPoint = !onPoint;
        if (onPoint)
            s.MoveTo(s.spots.pointX, s.spots.pointY);
        else
            s.MoveTo(s.spots.emptyX, s.spots.emptyY);
    }
    // Every move changes the picture, so each should reach the screen.
    state.counters["paints_per_move"] = benchmark::Counter(
        static_cast<double>(s.watch->paints() - paintsBefore) / state.iterations());
}

// An engine with a full sketch and nothing to draw on, for the work that paints nothing.
class SketchScene {
  public:
    SketchScene() : engine(surface, host) {
        engine.Form_Load(151.3, 100.0);
        if (!BuildFullSketch(engine)) error = "the sketch did not fill the tables";
        path = dir.filePath(QStringLiteral("full.hdk")).toStdString();
        if (!dir.isValid()) error = "no temporary folder";
    }

    NullSurface surface;
    test::FakeHost host;
    Engine engine;
    QTemporaryDir dir;
    std::string path;
    std::string error;
};

SketchScene& Sketch() {
    static std::unique_ptr<SketchScene> scene;
    if (!scene) {
        scene = std::make_unique<SketchScene>();
        AtExit([] { scene.reset(); });
    }
    return *scene;
}

void SelectObjectMiss(benchmark::State& state) {
    SketchScene& s = Sketch();
    Engine& e = s.engine;
    const XY empty = EmptySpot(e);
    EngineSeam::Ui(e).sel.MouseX = empty.x;
    EngineSeam::Ui(e).sel.MouseY = empty.y;
    Slot found = kNone;
    found = e.ui().SelectObject();
    if (!s.error.empty() || found != kNone) {
        state.SkipWithError(s.error.empty() ? "the empty spot is on an object" : s.error.c_str());
        return;
    }
    // A miss looks at every one of the 199 objects.
    for (auto _ : state) {
        found = e.ui().SelectObject();
        benchmark::DoNotOptimize(found);
    }
    state.counters["objects"] = e.tables().CountObjects();
}

void SaveSketch(benchmark::State& state) {
    SketchScene& s = Sketch();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!s.engine.SaveSketch(s.path)) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}

void LoadSketch(benchmark::State& state) {
    SketchScene& s = Sketch();
    if (!s.error.empty() || !s.engine.SaveSketch(s.path)) {
        state.SkipWithError(s.error.empty() ? "the save failed" : s.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!s.engine.LoadSketch(s.path)) {
            state.SkipWithError("the load failed");
            return;
        }
    }
    if (s.engine.tables().CountObjects() != SketchTables::kUsable)
        state.SkipWithError("the loaded sketch lost objects");
}

BENCHMARK(HoverMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(SelectObjectMiss)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(SaveSketch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(LoadSketch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);

[[maybe_unused]] const bool kTargets[] = {
    // Offscreen, without the X server: see the hover to the frame for what a user waits for.
    AddTarget(Target::Median, "hover move with repaint, offscreen", "HoverMove"),
    AddTarget(Target::Median, "SelectObject over 199 objects", "SelectObjectMiss"),
    AddTarget(Target::Median, "save a full sketch", "SaveSketch", 2.0),
    AddTarget(Target::Median, "load a full sketch", "LoadSketch", 2.0),
};

}  // namespace

}  // namespace horodisk::bench
