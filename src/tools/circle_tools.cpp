/*
 * Finishes the circle, midpoint and intersection tools from the slots picked in ui.sel, and shows
 * the radius a circle would have at the pointer. Each finishing step checks its picks, computes
 * the geometry, hands the result to ui.Record or ui.PlotWith and logs it by the labels in the
 * tables. Plotted points carry a Recipe that names their parents.
 */
#include <optional>
#include <string>
#include <utility>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/intersection.h"
#include "platform/number_text.h"
#include "sketch/line_carrier.h"
#include "sketch/log.h"
#include "tools/construct.h"
#include "tools/interaction.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

namespace {

// The radius from the centre picked first to the second point, or to the point under
// the pointer, or to the pointer itself.
double RadiusToPointer(const Interaction& ui, XY centre) {
    const Selection& sel = ui.sel;
    XY Q{sel.MouseX, sel.MouseY};
    // The order is a priority: a picked second point beats a hovered one, which beats the raw
    // pointer.
    if (sel.SelPoint[2] != kNone) {
        Q = ui.PointAt(sel.SelPoint[2]);
    } else if (sel.HoverPoint != kNone) {
        Q = ui.PointAt(sel.HoverPoint);
    }
    return FindDistance(centre, Q);
}

}  // namespace

void ShowCircleRadius(Interaction& ui) {
    PanelState& panel = ui.panel;
    // A negative MouseDist clears the old radius, while an unpicked centre further down leaves the
    // text as it is.
    if (ui.sel.MouseDist < 0) {
        panel.DialogLab[1].Text = "";
        return;
    }
    const Slot centre = ui.sel.SelPoint[1];
    if (centre == kNone) return;
    const double r = RadiusToPointer(ui, ui.PointAt(centre));
    panel.DialogLab[1].ForeColor = ui.View().GetColor(r);
    panel.DialogLab[1].Text = "Radius:  " + Format(r, "0.000");
}

void DrawCircle2(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    const Slot centre = sel.SelPoint[1], through = sel.SelPoint[2];
    if (centre == kNone || through == kNone) return;
    // Empty when the distance is not above zero, as when the two points coincide. The centre then
    // stays picked and only the second pick is undone.
    const std::optional<StoredObject> o =
        CircleObject(centre, through, ui.PointAt(centre), ui.PointAt(through));
    if (!o) {
        // No circle: let the user choose the point on it again.
        ui.View().UnHighlightPoint(through);
        sel.SelPoint[2] = kNone;
        sel.SelStep = 2;
        return;
    }
    const double r = o->length;
    // The line is logged only when Record returns true; highlights and the radius text are cleared
    // either way.
    if (ui.Record(*o))
        ui.Log().Line("Circle   " + tables.Label(centre) + tables.Label(through) +
                      "   r = " + Format(r, "0.00"));
    ui.UnHighlightAll();
    ui.panel.DialogLab[1].Text = "";
}

void Midpoint2(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 == kNone || p2 == kNone) {
        ui.UnHighlightAll();
        return;
    }
    XY M = MidpointOf(ui.PointAt(p1), ui.PointAt(p2));
    // The midpoint goes in with the slots of its two parents, and its own slot becomes the third
    // pick, which the log line reads back.
    sel.SelPoint[3] = ui.PlotWith(M.x, M.y, Recipe::Midpoint(p1, p2));
    // A full point table leaves nothing to name.
    if (sel.SelPoint[3] != kNone)
        log.Line("Midpoint of   " + tables.Label(p1) + tables.Label(p2) + " is " +
                 tables.Label(sel.SelPoint[3]));
    ui.UnHighlightAll();
}

namespace {

// "lines AB & CD", "line AB & circle CD" or "circles AB & CD": a line always before a circle.
std::string IntersectionCaption(const SketchTables& tables, Slot first, Slot second) {
    // The swap touches just the local copies. After it, a circle in first place means both are
    // circles, so three cases are enough: circle CD picked before line AB still reads "line AB &
    // circle CD".
    if (tables.IsCircle(first) && !tables.IsCircle(second)) std::swap(first, second);
    const bool circle1 = tables.IsCircle(first), circle2 = tables.IsCircle(second);
    const std::string names1 =
        tables.Label(tables.ObjP1[first]) + tables.Label(tables.ObjP2[first]);
    const std::string names2 =
        tables.Label(tables.ObjP1[second]) + tables.Label(tables.ObjP2[second]);
    if (!circle1 && !circle2) return "lines " + names1 + " & " + names2;
    if (!circle1) return "line " + names1 + " & circle " + names2;
    return "circles " + names1 + " & " + names2;
}

}  // namespace

void Intersect3(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot first = sel.SelObject[1], second = sel.SelObject[2];
    if (first == kNone || second == kNone) {
        ui.UnHighlightAll();
        return;
    }
    const CircleIntersection cut = IntersectObjects(LineCarrier(first, tables, ui.Recipes()),
                                                    LineCarrier(second, tables, ui.Recipes()));
    ui.View().UnHighlightObject(first);
    ui.View().UnHighlightObject(second);

    // Only the points that could be created are named.
    Slot made[2] = {kNone, kNone};
    // made is filled without gaps: if A gets no slot but B does, B lands in made[0] and count is
    // 1.
    int count = 0;
    // ok is 1 when only A is used and 2 when B is used as well. The last recipe argument, 1 or 2,
    // tells which of them the new point is.
    if (cut.ok >= 1) {
        XY A = cut.A;
        if (const Slot s = ui.PlotWith(A.x, A.y, Recipe::Intersection(first, second, 1));
            s != kNone)
            made[count++] = s;
    }
    if (cut.ok == 2) {
        XY B = cut.B;
        if (const Slot s = ui.PlotWith(B.x, B.y, Recipe::Intersection(first, second, 2));
            s != kNone)
            made[count++] = s;
    }

    log.Line(IntersectionCaption(tables, first, second));
    // This tests what the geometry found, not what was plotted, and only a pair of lines is called
    // parallel.
    if (cut.ok == 0) {
        const bool lines = !tables.IsCircle(first) && !tables.IsCircle(second);
        log.Line(lines ? "     are parallel." : "     do not intersect.");
    } else if (count == 2) {
        log.Line("     intersect at " + tables.Label(made[0]) + " & " + tables.Label(made[1]));
    } else if (count == 1) {
        log.Line("     intersect at " + tables.Label(made[0]));
    }

    // The two objects are unmarked already; forget them so that nothing stale is redrawn.
    sel.SelObject[1] = kNone;
    sel.SelObject[2] = kNone;
    sel.SelStep = 1;
}

}  // namespace horodisk
