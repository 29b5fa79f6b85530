// The full redraw of a full sketch in the Klein disk and the upper half-plane, timed by
// turns against the same redraw in the Poincaré disk on a surface of the same size; and the
// repair of one point's boxes in Show Both against the same repair on the disk.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/drawing_surface.h"
#include "bench_summary.h"
#include "engine/engine.h"
#include "full_sketch.h"
#include "paired_timing.h"
#include "support/engine_seam.h"
#include "support/fake_host.h"
#include "view/renderer.h"

namespace horodisk::bench {

namespace {

// One engine with the full sketch on the real drawing surface, shown in one model.
struct ModelScene {
    ModelScene(int heightPx, const char* modelItem, bool both = false) {
        // Show Both's two squares at the disk's own size.
        surface.resize(both ? 2 * heightPx + 300 : heightPx + 240, heightPx);
        surface.syncPicture();
        engine.Form_Load(surface.widthMm(), surface.heightMm());
        if (!BuildFullSketch(engine)) error = "the sketch did not fill the tables";
        // Strokes only, as the Poincaré redraw's own benchmark has them.
        if (engine.view().settings.ShowLabels) engine.MenuCommand("MenuLabel");
        if (modelItem) engine.MenuCommand(modelItem);
        if (both) engine.MenuCommand("MenuModelSideBySide");
        engine.Form_Paint();
        point = FindHoverSpots(engine).point;
    }
    double RepairPoint() {
        return Seconds([&] {
            Renderer& view = EngineSeam::View(engine);
            view.PrintLabel(point);
            view.Repair();
            surface.flush();
        });
    }
    double Redraw() {
        return Seconds([&] {
            EngineSeam::View(engine).ReDrawEverything();
            surface.flush();
        });
    }

    DrawingSurface surface;
    test::FakeHost host;
    Engine engine{surface, host};
    Slot point = kNone;
    std::string error;
};

ModelScene& Scene(int heightPx, const char* modelItem, bool both = false) {
    static std::map<std::tuple<int, std::string, bool>, std::unique_ptr<ModelScene>> scenes;
    if (scenes.empty()) AtExit([] { scenes.clear(); });
    auto& s = scenes[{heightPx, modelItem ? modelItem : "", both}];
    if (!s) s = std::make_unique<ModelScene>(heightPx, modelItem, both);
    return *s;
}

void RedrawInModel(benchmark::State& state, const char* modelItem) {
    const int height = static_cast<int>(state.range(0));
    ModelScene& model = Scene(height, modelItem);
    ModelScene& disk = Scene(height, nullptr);
    if (!model.error.empty() || !disk.error.empty()) {
        state.SkipWithError("the sketch did not fill the tables");
        return;
    }
    TimePaired(
        state, [&] { return model.Redraw(); }, [&] { return disk.Redraw(); });
}

void RedrawKlein(benchmark::State& state) {
    RedrawInModel(state, "MenuModelKlein");
}
void RedrawHalfPlane(benchmark::State& state) {
    RedrawInModel(state, "MenuModelHalfPlane");
}

BENCHMARK(RedrawKlein)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(RedrawHalfPlane)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);

// One point's boxes repaired, as plotting or labelling a point asks: with Show Both, the
// point's image in each panel; the same repair on the one Poincaré disk by turns.
void RepairPointInModel(benchmark::State& state, const char* modelItem) {
    const int height = static_cast<int>(state.range(0));
    ModelScene& model = Scene(height, modelItem, true);
    ModelScene& disk = Scene(height, nullptr);
    if (!model.error.empty() || !disk.error.empty()) {
        state.SkipWithError("the sketch did not fill the tables");
        return;
    }
    TimePaired(
        state, [&] { return model.RepairPoint(); }, [&] { return disk.RepairPoint(); });
}

void RepairPointShowBothKlein(benchmark::State& state) {
    RepairPointInModel(state, "MenuModelKlein");
}
void RepairPointShowBothHalfPlane(benchmark::State& state) {
    RepairPointInModel(state, "MenuModelHalfPlane");
}

BENCHMARK(RepairPointShowBothKlein)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
BENCHMARK(RepairPointShowBothHalfPlane)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);

[[maybe_unused]] const bool kTargets[] = {
    AddTarget(Target::PairedRatio,
              "a point's repair in Show Both with the Klein disk / Poincare disk",
              "RepairPointShowBothKlein/1000"),
    AddTarget(Target::PairedRatio,
              "a point's repair in Show Both with the half-plane / Poincare disk",
              "RepairPointShowBothHalfPlane/1000"),
    AddTarget(Target::PairedRatio, "full redraw in the Klein disk 1000 px / Poincare disk",
              "RedrawKlein/1000"),
    AddTarget(Target::PairedRatio, "full redraw in the Klein disk 2000 px / Poincare disk",
              "RedrawKlein/2000"),
    AddTarget(Target::PairedRatio, "full redraw in the half-plane 1000 px / Poincare disk",
              "RedrawHalfPlane/1000"),
    AddTarget(Target::PairedRatio, "full redraw in the half-plane 2000 px / Poincare disk",
              "RedrawHalfPlane/2000"),
};

}  // namespace

}  // namespace horodisk::bench
