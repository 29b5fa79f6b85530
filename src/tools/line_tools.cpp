#include <cmath>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/intersection.h"
#include "geometry/perpendicular.h"
#include "platform/number_text.h"
#include "sketch/log.h"
#include "tools/interaction.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

void ShowSegmentLength(Interaction& ui) {
    const Selection& sel = ui.sel;
    PanelState& panel = ui.panel;
    if (sel.MouseDist < 0) {
        panel.DialogLab[1].Text = "";
        return;
    }
    if (sel.SelPoint[1] == kNone) return;
    const XY P = ui.PointAt(sel.SelPoint[1]);
    // The live readout snaps to the point under the pointer.
    const XY Q = sel.HoverPoint != kNone ? ui.PointAt(sel.HoverPoint) : XY{sel.MouseX, sel.MouseY};
    const double length = FindDistance(P, Q);
    panel.DialogLab[1].ForeColor = ui.View().GetColor(length);
    panel.DialogLab[1].Text = "Length:  " + Format(length, "0.000");
}

void DrawLineByEndpoints2(Interaction& ui) {
    const Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 == kNone || p2 == kNone) return;
    const XY P = ui.PointAt(p1), Q = ui.PointAt(p2);
    const Geodesic g = FindLine(P, Q);
    const ArcAngles a = FindAlphaBeta(P, Q, g.xo, g.yo);
    const double length = FindDistance(P, Q);
    if (ui.Record(StoredObject::Arc(ObjectKind::Segment, p1, p2, g, a, length)))
        ui.Log().Line("Length  " + tables.Label(p1) + tables.Label(p2) + " = " +
                      Format(length, "0.00"));
    ui.UnHighlightAll();
    ui.panel.DialogLab[1].Text = "";
}

void DrawLineByLength2(Interaction& ui) {
    Selection& sel = ui.sel;
    PanelState& panel = ui.panel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot p1 = sel.SelPoint[1];
    if (p1 == kNone) return;
    const XY P = ui.PointAt(p1);

    XY Q{sel.MouseX, sel.MouseY};
    if (sel.SelPoint[2] != kNone) {
        // A point that was hit only gives the direction; it is not an endpoint.
        Q = ui.PointAt(sel.SelPoint[2]);
        ui.View().UnHighlightPoint(sel.SelPoint[2]);
        sel.SelPoint[2] = kNone;
    }
    // The direction click is consumed: however many are rejected, the next one is
    // again the second pick.
    sel.SelStep = 2;

    const double length = Val(panel.DialogText[0].Text);
    if (!(length > 0 && length <= 10)) return;

    XY T = FindSpecificLengthAlongPQ(P, Q, length);
    const Slot p2 = ui.PlotXY(T.x, T.y);
    // A new endpoint within reach of the first would make a segment of one point.
    if (p2 == kNone || p2 == p1) return;
    sel.SelPoint[2] = p2;

    T = ui.PointAt(p2);
    const Geodesic g = FindLine(P, T);
    const ArcAngles a = FindAlphaBeta(P, T, g.xo, g.yo);
    // The log gives the typed length, not the one between the stored points.
    if (ui.Record(StoredObject::Arc(ObjectKind::Segment, p1, p2, g, a, length)))
        log.Line("Length   " + tables.Label(p1) + tables.Label(p2) + " =" + Format(length, "0.00"));
    ui.UnHighlightAll();
}

void DrawInfiniteLine2(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 == kNone || p2 == kNone) return;
    const Geodesic g = FindLine(ui.PointAt(p1), ui.PointAt(p2));
    const ArcAngles a = FindAlphaBeta(g.A, g.B, g.xo, g.yo);
    if (ui.Record(StoredObject::Arc(ObjectKind::InfiniteLine, p1, p2, g, a, 99)))
        log.Line("Infinite Line  " + tables.Label(p1) + tables.Label(p2));
    ui.UnHighlightAll();
}

namespace {

// The point and the line chosen for a perpendicular, in either order.
struct PointAndLine {
    Slot point = kNone, line = kNone;
};
PointAndLine ChosenPointAndLine(const Selection& sel) {
    if (sel.SelPoint[1] != kNone && sel.SelObject[2] != kNone)
        return {sel.SelPoint[1], sel.SelObject[2]};
    if (sel.SelPoint[2] != kNone && sel.SelObject[1] != kNone)
        return {sel.SelPoint[2], sel.SelObject[1]};
    return {};
}

// Off the line: the segment from the point to its foot A (as plotted). Returns the
// point, or kNone when nothing was drawn.
Slot SegmentToFoot(Interaction& ui, Slot point, Slot foot, const Perpendicular& perp, XY A) {
    if (foot == point) return kNone;
    const XY P = perp.from;
    const Geodesic g = FindLine(P, A);
    const ArcAngles a = FindAlphaBeta(P, A, g.xo, g.yo);
    const double length = FindDistance(ui.PointAt(point), A);
    return ui.Record(StoredObject::Arc(ObjectKind::Segment, point, foot, g, a, length)) ? point
                                                                                        : kNone;
}

// On the line: the whole perpendicular through the foot, with a new point at distance 2
// on it. Returns that point, or kNone when nothing was drawn.
Slot LineThroughFoot(Interaction& ui, Slot foot, const Perpendicular& perp) {
    const double X = perp.X, Y = perp.Y, R = perp.R;
    const IdealPoints uv = FindIntersectionWithBoundary(X, Y, R);
    PointPair at2{perp.T1, perp.T2};
    Slot q = ui.PlotXY(at2.T1.x, at2.T1.y);
    if (q == kNone) q = ui.PlotXY(at2.T2.x, at2.T2.y);
    if (q == kNone || q == foot) return kNone;
    const ArcAngles a = FindAlphaBeta(uv.A, uv.B, X, Y);
    const Geodesic g{X, Y, R, uv.A, uv.B};
    return ui.Record(StoredObject::Arc(ObjectKind::InfiniteLine, foot, q, g, a, 99)) ? q : kNone;
}

}  // namespace

void DrawPerpendicular3(Interaction& ui) {
    const SketchTables& tables = ui.Tables();
    const auto [point, line] = ChosenPointAndLine(ui.sel);
    if (point == kNone || tables.IsCircle(line)) {
        ui.UnHighlightAll();
        return;
    }
    const Perpendicular perp = FindPerpendicular(ui.PointAt(point), tables.CarrierOf(line));
    // Only a perpendicular at a point of the line keeps the closed formula's circle.
    if (perp.onLine && !perp.hasCircle) {
        ui.UnHighlightAll();
        return;
    }
    XY A = perp.foot;
    const Slot foot = ui.PlotXY(A.x, A.y);
    if (foot != kNone) {
        const Slot q =
            perp.onLine ? LineThroughFoot(ui, foot, perp) : SegmentToFoot(ui, point, foot, perp, A);
        if (q != kNone)
            ui.Log().Line(tables.Label(tables.ObjP1[line]) + tables.Label(tables.ObjP2[line]) +
                          " Perpendicular " + tables.Label(foot) + tables.Label(q));
    }
    ui.UnHighlightAll();
}

}  // namespace horodisk
