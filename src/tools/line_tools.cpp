#include <cmath>
#include <optional>
#include <string>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/intersection.h"
#include "geometry/perpendicular.h"
#include "platform/number_text.h"
#include "sketch/line_carrier.h"
#include "sketch/log.h"
#include "tools/construct.h"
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
    const StoredObject o = SegmentObject(p1, p2, ui.PointAt(p1), ui.PointAt(p2));
    const double length = o.length;
    if (ui.Record(o))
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
    const Slot towards = sel.SelPoint[2];
    if (sel.SelPoint[2] != kNone) {
        // A point that was hit only gives the direction; it is not an endpoint.
        Q = ui.PointAt(sel.SelPoint[2]);
        ui.View().UnHighlightPoint(sel.SelPoint[2]);
        sel.SelPoint[2] = kNone;
    }
    // The direction click is consumed: however many are rejected, the next one is
    // again the second pick.
    sel.SelStep = 2;

    const std::string text = RecipeText(panel.DialogText[0].Text);
    const std::optional<double> typed = TypedLength(panel.DialogText[0].Text);
    if (!typed) return;
    const double length = *typed;

    XY T = LengthAlong(P, Q, length);
    const Slot p2 = ui.PlotWith(T.x, T.y,
                                towards != kNone
                                    ? Recipe::LengthTowardsPoint(p1, towards, text)
                                    : Recipe::LengthTowardsClick(p1, sel.MouseX, sel.MouseY, text));
    // A new endpoint within reach of the first would make a segment of one point.
    if (p2 == kNone || p2 == p1) return;
    sel.SelPoint[2] = p2;

    // The log gives the typed length, not the one between the stored points.
    if (ui.Record(LengthSegmentObject(p1, p2, P, ui.PointAt(p2), length),
                  Recipe::LengthSegment(p1, p2, text)))
        log.Line("Length   " + tables.Label(p1) + tables.Label(p2) + " =" + Format(length, "0.00"));
    ui.UnHighlightAll();
}

void DrawInfiniteLine2(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 == kNone || p2 == kNone) return;
    if (ui.Record(InfiniteLineObject(p1, p2, ui.PointAt(p1), ui.PointAt(p2))))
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
Slot SegmentToFoot(Interaction& ui, Slot point, Slot line, Slot foot, const Perpendicular& perp,
                   XY A) {
    if (foot == point) return kNone;
    return ui.Record(PerpendicularSegment(point, foot, perp, ui.PointAt(point), A),
                     Recipe::Perpendicular(point, line))
               ? point
               : kNone;
}

// On the line: the whole perpendicular through the foot, with a new point at distance 2
// on it. Returns that point, or kNone when nothing was drawn.
Slot LineThroughFoot(Interaction& ui, Slot point, Slot line, Slot foot, const Perpendicular& perp) {
    PointPair at2{perp.T1, perp.T2};
    Slot q = ui.PlotWith(at2.T1.x, at2.T1.y, Recipe::PerpendicularPoint(point, line, 1));
    if (q == kNone) q = ui.PlotWith(at2.T2.x, at2.T2.y, Recipe::PerpendicularPoint(point, line, 2));
    if (q == kNone || q == foot) return kNone;
    return ui.Record(PerpendicularLine(foot, q, perp), Recipe::Perpendicular(point, line)) ? q
                                                                                           : kNone;
}

}  // namespace

void DrawPerpendicular3(Interaction& ui) {
    const SketchTables& tables = ui.Tables();
    const auto [point, line] = ChosenPointAndLine(ui.sel);
    if (point == kNone || tables.IsCircle(line)) {
        ui.UnHighlightAll();
        return;
    }
    const Perpendicular perp =
        FindPerpendicular(ui.PointAt(point), LineCarrier(line, tables, ui.Recipes()));
    // Only a perpendicular at a point of the line keeps the closed formula's circle.
    if (perp.onLine && !perp.hasCircle) {
        ui.UnHighlightAll();
        return;
    }
    XY A = perp.foot;
    const Slot foot = ui.PlotWith(A.x, A.y, Recipe::Foot(point, line));
    if (foot != kNone) {
        const Slot q = perp.onLine ? LineThroughFoot(ui, point, line, foot, perp)
                                   : SegmentToFoot(ui, point, line, foot, perp, A);
        if (q != kNone)
            ui.Log().Line(tables.Label(tables.ObjP1[line]) + tables.Label(tables.ObjP2[line]) +
                          " Perpendicular " + tables.Label(foot) + tables.Label(q));
    }
    ui.UnHighlightAll();
}

}  // namespace horodisk
