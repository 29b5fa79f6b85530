/*
 * Builds the sketches that the benchmarks draw, hover over and drag, and finds the mouse positions
 * they need. BuildFullSketch clears the sketch and writes points and lines straight through
 * EngineSeam, while BuildDragSketch works by menu commands and clicks, so that the engine records
 * what depends on what. The drag sketch has to start from an empty sketch, because its checks
 * compare total counts.
 */
#include "full_sketch.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "geometry/geodesic.h"
#include "support/engine_seam.h"

namespace horodisk::bench {

namespace {
constexpr int kCount = SketchTables::kUsable;
// The golden angle spreads the points evenly over the disk without rings or spokes.
constexpr double kGoldenAngle = 2.399963229728653;
// Pairs i, i + kStride: a point's partner lies about a third of a turn away, so the lines
// cross the disk in every direction. kCount is prime, so no pair repeats.
constexpr int kStride = 61;
}  // namespace

bool BuildFullSketch(Engine& engine) {
    engine.MenuCommand("MenuNew");
    std::vector<Slot> points;
    for (int i = 0; i < kCount; ++i) {
        // The fraction under the root lies strictly between 0 and 1, so r stays between 0.1 and
        // 0.9.
        const double r = 0.1 + 0.8 * std::sqrt((i + 0.5) / kCount);
        double x = r * std::cos(i * kGoldenAngle), y = r * std::sin(i * kGoldenAngle);
        const Slot s = EngineSeam::Ui(engine).PlotXY(x, y);
        if (s == kNone) return false;
        points.push_back(s);
    }
    for (int i = 0; i < kCount; ++i) {
        // The index wraps round, so each point starts one line and ends another.
        const Slot p1 = points[i], p2 = points[(i + kStride) % kCount];
        const Geodesic g = FindLine(engine.tables().PointAt(p1), engine.tables().PointAt(p2));
        const ArcAngles a = FindAlphaBeta(g.A, g.B, g.xo, g.yo);
        EngineSeam::Ui(engine).Record(
            StoredObject::Arc(ObjectKind::InfiniteLine, p1, p2, g, a, 99));
    }
    // Record's result is not looked at, so a line that was not stored shows only in this count.
    return engine.tables().CountPoints() == kCount && engine.tables().CountObjects() == kCount;
}

XY EmptySpot(Engine& engine) {
    // Walk outwards along one ray until neither a point nor an object answers.
    const Selection saved = engine.ui().sel;
    XY spot{};
    for (double r = 0.02; r < 0.95; r += 0.0037) {
        spot = {r * std::cos(0.3), r * std::sin(0.3)};
        bool nearPoint = false;
        engine.tables().ForEachPoint([&](Slot i) {
            nearPoint = nearPoint || (std::fabs(engine.tables().PointX[i] - spot.x) < 0.05 &&
                                      std::fabs(engine.tables().PointY[i] - spot.y) < 0.05);
        });
        if (nearPoint) continue;
        // SelectObject takes no position, so the spot to try goes in through the selection, which
        // is put back after the search.
        EngineSeam::Ui(engine).sel.MouseX = spot.x;
        EngineSeam::Ui(engine).sel.MouseY = spot.y;
        Slot found = kNone;
        found = engine.ui().SelectObject();
        if (found == kNone) break;
    }
    EngineSeam::Ui(engine).sel = saved;
    return spot;
}

HoverSpots FindHoverSpots(Engine& e) {
    HoverSpots h;
    h.point = e.tables().FirstPoint;
    // Hover spots are handed out in the coordinates Form_MouseMove takes, converted with the
    // view's constants at this moment.
    h.pointX = e.view().dc.FNxx(e.tables().PointX[h.point]);
    h.pointY = e.view().dc.FNyy(e.tables().PointY[h.point]);
    const XY empty = EmptySpot(e);
    h.emptyX = e.view().dc.FNxx(empty.x);
    h.emptyY = e.view().dc.FNyy(empty.y);
    return h;
}

DragSketch BuildDragSketch(Engine& engine) {
    DragSketch out;
    Engine& e = engine;
    const DrawConstants& dc = e.view().dc;
    const auto click = [&](double x, double y) {
        // Form_Click carries no position, so the move has to come first.
        e.Form_MouseMove(dc.FNxx(x), dc.FNyy(y));
        e.Form_Click();
    };
    e.MenuCommand("MenuPlotPointMouse");
    click(0.05, 0.02);
    // Kept now, because FirstPoint is read again later for the circle's second click.
    const Slot a = e.tables().FirstPoint;
    e.MenuCommand("MenuDrawLineLength");
    for (int k = 0; k < 198; ++k) {
        // Each towards its own direction at its own length: no two points meet.
        const double t = 2 * 3.14159265358979 * k / 198;
        // Lengths run from 0.6 to 2.4 in steps of 0.225; k = 1 gives 0.825, typed as "0.82".
        const double length = 0.6 + 1.8 * (k % 9) / 8;
        e.DialogText_Change(0, std::to_string(length).substr(0, 4));
        click(0.05, 0.02);
        click(0.05 + 0.9 * std::cos(t), 0.02 + 0.9 * std::sin(t));
    }
    e.MenuCommand("MenuDrawCircle");
    click(0.05, 0.02);
    const XY q = e.tables().PointAt(e.tables().FirstPoint);
    click(q.x, q.y);
    // The first point and 198 line ends make 199 points; 198 lines and the circle make 199
    // objects.
    if (e.tables().CountPoints() != 199 || e.tables().CountObjects() != 199) {
        out.error =
            "the sketch did not fill the tables: " + std::to_string(e.tables().CountPoints()) +
            " points, " + std::to_string(e.tables().CountObjects()) + " objects";
        return out;
    }
    // Everything but the dragged point itself must depend on it: 198 points and 199 objects.
    if (e.construction().Dependants({Table::Point, a}).size() != 198 + 199) {
        out.error = "not everything is built on the dragged point";
        return out;
    }
    out.point = a;
    // The drag starts exactly where the point was plotted, so pressing there can pick it up.
    out.ax = dc.FNxx(0.05);
    out.ay = dc.FNyy(0.02);
    out.bx = dc.FNxx(0.08);
    out.by = dc.FNyy(0.04);
    return out;
}

}  // namespace horodisk::bench
