#include <cmath>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/intersection.h"
#include "platform/number_text.h"
#include "sketch/log.h"
#include "tools/interaction.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

namespace {

// Keeps a value away from zero for the divisions of the perpendicular, on its own side:
// replacing -0.0009 by +0.001 would move the construction to the other side of the axis.
double AwayFromZero(double v) {
    if (std::fabs(v) >= 0.001) return v;
    return v < 0 ? -0.001 : 0.001;  // an exact zero (either sign) goes up
}

}  // namespace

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
    const Geodesic g = FindLine(P, Q);
    const double length = FindLength(P, Q, g.A, g.B);
    panel.DialogLab[1].ForeColor = ui.view.GetColor(length);
    panel.DialogLab[1].Text = "Length:  " + Format(length, "0.000");
}

void DrawLineByEndpoints2(Interaction& ui) {
    const Selection& sel = ui.sel;
    const SketchTables& tables = ui.tables;
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 == kNone || p2 == kNone) return;
    const XY P = ui.PointAt(p1), Q = ui.PointAt(p2);
    const Geodesic g = FindLine(P, Q);
    const ArcAngles a = FindAlphaBeta(P, Q, g.xo, g.yo);
    const double length = FindLength(P, Q, g.A, g.B);
    if (ui.DrawAndRecordLine(p1, p2, g.rr, g.xo, g.yo, a.alpha, a.beta, length,
                             ObjectKind::Segment))
        ui.log.Line("Length  " + tables.Label(p1) + tables.Label(p2) + " = " +
                    Format(length, "0.00"));
    ui.UnHighlightAll();
    ui.panel.DialogLab[1].Text = "";
}

void DrawLineByLength2(Interaction& ui) {
    Selection& sel = ui.sel;
    PanelState& panel = ui.panel;
    const SketchTables& tables = ui.tables;
    ConstructionLog& log = ui.log;
    const Slot p1 = sel.SelPoint[1];
    if (p1 == kNone) return;
    const XY P = ui.PointAt(p1);

    XY Q{sel.MouseX, sel.MouseY};
    if (sel.SelPoint[2] != kNone) {
        // A point that was hit only gives the direction; it is not an endpoint.
        Q = ui.PointAt(sel.SelPoint[2]);
        ui.view.UnHighlightPoint(sel.SelPoint[2]);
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
    if (ui.DrawAndRecordLine(p1, p2, g.rr, g.xo, g.yo, a.alpha, a.beta, length,
                             ObjectKind::Segment))
        log.Line("Length   " + tables.Label(p1) + tables.Label(p2) + " =" + Format(length, "0.00"));
    ui.UnHighlightAll();
}

void DrawInfiniteLine2(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.tables;
    ConstructionLog& log = ui.log;
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 == kNone || p2 == kNone) return;
    const Geodesic g = FindLine(ui.PointAt(p1), ui.PointAt(p2));
    const ArcAngles a = FindAlphaBeta(g.A, g.B, g.xo, g.yo);
    if (ui.DrawAndRecordLine(p1, p2, g.rr, g.xo, g.yo, a.alpha, a.beta, 99,
                             ObjectKind::InfiniteLine))
        log.Line("Infinite Line  " + tables.Label(p1) + tables.Label(p2));
    ui.UnHighlightAll();
}

void DrawPerpendicular1(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.tables;
    const std::int16_t s = sel.SelStep;
    if (s < 1 || s > 2) {  // both items chosen already: a further click starts over
        ui.UnHighlightAll();
        return;
    }
    ui.SelectPoint(false);
    sel.SelStep = s;  // this tool counts points and lines itself

    if (sel.SelPoint[s] == kNone) {
        sel.SelObject[s] = ui.SelectObject();
        if (sel.SelObject[s] == kNone) {
            ui.UnHighlightAll();
            return;
        }
        if (tables.ObjKind[sel.SelObject[s]] == ObjectKind::Circle) {
            // Circles have no perpendicular: the click is ignored altogether.
            sel.SelObject[s] = kNone;
            return;
        }
    }
    if (s == 2) {
        const bool twoLines = sel.SelPoint[1] == kNone && sel.SelPoint[2] == kNone;
        const bool twoPoints = sel.SelObject[1] == kNone && sel.SelObject[2] == kNone;
        if (twoLines || twoPoints) {
            ui.UnHighlightAll();
            return;
        }
    }
    if (sel.SelObject[s] != kNone) ui.view.HighlightObject(sel.SelObject[s]);
    sel.SelStep = static_cast<std::int16_t>(s + 1);
}

void DrawPerpendicular3(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.tables;
    ConstructionLog& log = ui.log;
    Slot point = kNone, line = kNone;
    if (sel.SelPoint[1] != kNone && sel.SelObject[2] != kNone) {
        point = sel.SelPoint[1];
        line = sel.SelObject[2];
    } else if (sel.SelPoint[2] != kNone && sel.SelObject[1] != kNone) {
        point = sel.SelPoint[2];
        line = sel.SelObject[1];
    }
    if (point == kNone || tables.IsCircle(line)) {
        ui.UnHighlightAll();
        return;
    }

    const double cx = tables.ObjXo[line], cy = tables.ObjYo[line], r = tables.ObjRR[line];
    const double px = AwayFromZero(tables.PointX[point]);
    const double py = tables.PointY[point];
    const XY P{px, py};

    // The circle (X, Y, R) through P orthogonal to the boundary and to the line's circle.
    const double d = AwayFromZero(cx - px);
    const double k1 = (cx * cx + cy * cy - r * r - px * px - py * py) / (2 * d);
    const double k2 = (px * px + py * py + 1) / (2 * px);
    const double m = AwayFromZero((py - cy) / d + py / px);
    const double Y = (k2 - k1) / m;
    const double X = (px * px + py * py - 2 * py * Y + 1) / (2 * px);
    const double R2 = X * X + Y * Y - 1;
    if (!(R2 >= 0)) {
        ui.UnHighlightAll();
        return;
    }
    const double R = std::sqrt(R2);

    const CircleIntersection cut = FindIntersectPoint(X, Y, R, cx, cy, r);
    if (cut.ok == 0) {
        ui.UnHighlightAll();
        return;
    }
    XY A = cut.A;
    const Slot foot = ui.PlotXY(A.x, A.y);
    if (foot == kNone) {
        ui.UnHighlightAll();
        return;
    }

    const double t = ((px - cx) * (px - cx) + (py - cy) * (py - cy)) / r;
    Slot q = kNone;
    bool drawn = false;
    if (std::fabs(t - r) > 0.01) {
        // Off the line: the segment from the point to its foot.
        if (foot == point) {
            ui.UnHighlightAll();
            return;
        }
        const Geodesic g = FindLine(P, A);
        const ArcAngles a = FindAlphaBeta(P, A, g.xo, g.yo);
        const double length = FindLength(P, A, g.A, g.B);
        q = point;
        drawn = ui.DrawAndRecordLine(point, foot, g.rr, g.xo, g.yo, a.alpha, a.beta, length,
                                     ObjectKind::Segment);
    } else {
        // On the line: the whole perpendicular, with a new point at distance 2 on it.
        const IdealPoints uv = FindIntersectionWithBoundary(X, Y, R);
        PointPair at2 = FindSpecificLengthFromP(A, X, Y, R, uv.A, uv.B, 2);
        q = ui.PlotXY(at2.T1.x, at2.T1.y);
        if (q == kNone) q = ui.PlotXY(at2.T2.x, at2.T2.y);
        if (q == kNone || q == foot) {
            ui.UnHighlightAll();
            return;
        }
        const ArcAngles a = FindAlphaBeta(uv.A, uv.B, X, Y);
        drawn =
            ui.DrawAndRecordLine(foot, q, R, X, Y, a.alpha, a.beta, 99, ObjectKind::InfiniteLine);
    }
    if (drawn)
        log.Line(tables.Label(tables.ObjP1[line]) + tables.Label(tables.ObjP2[line]) +
                 " Perpendicular " + tables.Label(foot) + tables.Label(q));
    ui.UnHighlightAll();
}

}  // namespace horodisk
