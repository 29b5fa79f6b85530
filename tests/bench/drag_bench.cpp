// Drag Point to the frame (under Xvfb with QT_QPA_PLATFORM=xcb): one pointer move with a
// full sketch in which every point and object is built on the dragged point (the recompute
// of all of them and the repaint), against the full redraw of the same sketch alone.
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
#include "paint_watch.h"
#include "paired_timing.h"

namespace horodisk::bench {

namespace {

bool NextFrame(PaintWatch& watch, int paintsBefore) {
    if (!watch.WaitForPaints(paintsBefore + 1)) return false;
    QGuiApplication::sync();
    return true;
}

// The window at the size asked for, with point A and, built on it through Draw Line Segment
// (One Endpoint + Length), 198 points at given lengths from it with their segments, and a
// circle about it: 199 points, 199 objects, each one recomputed when A moves.
struct DragScene {
    std::unique_ptr<Form1> form = std::make_unique<Form1>();
    std::unique_ptr<PaintWatch> watch;
    std::string error;
    double ax = 0, ay = 0, bx = 0, by = 0;  // the two places the drag goes between, in mm
    bool atB = false;

    explicit DragScene(int px) {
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
        const DrawConstants& dc = e.view().dc;
        const auto click = [&](double x, double y) {
            e.Form_MouseMove(dc.FNxx(x), dc.FNyy(y));
            e.Form_Click();
        };
        e.MenuCommand("MenuPlotPointMouse");
        click(0.05, 0.02);
        const Slot a = e.tables().FirstPoint;
        e.MenuCommand("MenuDrawLineLength");
        for (int k = 0; k < 198; ++k) {
            // Each towards its own direction at its own length: no two points meet.
            const double t = 2 * 3.14159265358979 * k / 198;
            const double length = 0.6 + 1.8 * (k % 9) / 8;
            e.DialogText_Change(0, std::to_string(length).substr(0, 4));
            click(0.05, 0.02);
            click(0.05 + 0.9 * std::cos(t), 0.02 + 0.9 * std::sin(t));
        }
        e.MenuCommand("MenuDrawCircle");
        click(0.05, 0.02);
        const XY q = e.tables().PointAt(e.tables().FirstPoint);
        click(q.x, q.y);
        if (e.tables().CountPoints() != 199 || e.tables().CountObjects() != 199) {
            error =
                "the sketch did not fill the tables: " + std::to_string(e.tables().CountPoints()) +
                " points, " + std::to_string(e.tables().CountObjects()) + " objects";
            return;
        }
        const std::size_t built = e.construction().Dependants({Table::Point, a}).size();
        if (built != 198 + 199) {
            error = "not everything is built on the dragged point";
            return;
        }
        ax = dc.FNxx(0.05);
        ay = dc.FNyy(0.02);
        bx = dc.FNxx(0.08);
        by = dc.FNyy(0.04);
        e.MenuCommand("MenuDragPoint");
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

void DragFrame(benchmark::State& state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    static std::unique_ptr<DragScene> scene;
    if (!scene) {
        scene = std::make_unique<DragScene>(static_cast<int>(state.range(0)));
        AtExit([] { scene.reset(); });
    }
    if (!scene->error.empty()) {
        state.SkipWithError(scene->error.c_str());
        return;
    }
    TimePaired(
        state, [&] { return scene->Move(); }, [&] { return scene->Redraw(); });
}

BENCHMARK(DragFrame)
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
};

}  // namespace

}  // namespace horodisk::bench
