// The full redraw of a full sketch in the Klein disk and the upper half-plane, timed by
// turns against the same redraw in the Poincaré disk on a surface of the same size.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/drawing_surface.h"
#include "bench_summary.h"
#include "engine/engine.h"
#include "full_sketch.h"
#include "paired_timing.h"
#include "support/engine_seam.h"
#include "support/fake_host.h"

namespace horodisk::bench {

namespace {

// One engine with the full sketch on the real drawing surface, shown in one model.
struct ModelScene {
    ModelScene(int heightPx, const char* modelItem) {
        surface.resize(heightPx + 240, heightPx);
        surface.syncPicture();
        engine.Form_Load(surface.widthMm(), surface.heightMm());
        if (!BuildFullSketch(engine)) error = "the sketch did not fill the tables";
        // Strokes only, as the Poincaré redraw's own benchmark has them.
        if (engine.view().settings.ShowLabels) engine.MenuCommand("MenuLabel");
        if (modelItem) engine.MenuCommand(modelItem);
        engine.Form_Paint();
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
    std::string error;
};

ModelScene& Scene(int heightPx, const char* modelItem) {
    static std::map<std::pair<int, std::string>, std::unique_ptr<ModelScene>> scenes;
    if (scenes.empty()) AtExit([] { scenes.clear(); });
    auto& s = scenes[{heightPx, modelItem ? modelItem : ""}];
    if (!s) s = std::make_unique<ModelScene>(heightPx, modelItem);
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

[[maybe_unused]] const bool kTargets[] = {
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
