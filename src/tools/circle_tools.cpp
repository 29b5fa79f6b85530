#include <utility>

#include "engine/engine.h"
#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/intersection.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/surface.h"

namespace horodisk {

void Engine::DrawCircle2() {
    if (sel.MouseDist < 0) {
        panel.DialogLab[1].Text = "";
        return;
    }
    const Slot centre = sel.SelPoint[1];
    if (centre == kNone) return;
    const XY C = PointAt(centre);
    XY Q{sel.MouseX, sel.MouseY};
    if (sel.SelPoint[2] != kNone) {
        Q = PointAt(sel.SelPoint[2]);
    } else if (sel.HoverPoint != kNone) {
        Q = PointAt(sel.HoverPoint);
    }
    const double r = FindDistance(C, Q);

    if (!sel.InClick) {
        panel.DialogLab[1].ForeColor = GetColor(r);
        panel.DialogLab[1].Text = "Radius:  " + Format(r, "0.000");
        return;
    }

    const Slot through = sel.SelPoint[2];
    if (through == kNone) return;
    if (!(r > 0)) {
        // No circle: let the user choose the point on it again.
        UnHighlightPoint(through);
        sel.SelPoint[2] = kNone;
        sel.SelStep = 2;
        return;
    }
    // A circle the full table cannot keep would be lost on the next redraw or save.
    if (tables.FreeObject == kNone && !tables.HasEqualObject(centre, through, 'C')) {
        host_.Beep();
    } else {
        const EuclideanCircle c = FindCircle(C, r);
        surface_.SetForeColor(GetColor(r));
        surface_.Circle(static_cast<float>(dc.FNxx(c.xo)), static_cast<float>(dc.FNyy(c.yo)),
                        static_cast<float>(dc.DiskRadius * c.rr));
        SaveObject(centre, through, c.rr, c.xo, c.yo, 0, 0, r, 'C');
        log.Line("Circle   " + tables.Label(centre) + tables.Label(through) +
                 "   r = " + Format(r, "0.00"));
    }
    UnHighlightAll();
    panel.DialogLab[1].Text = "";
}

void Engine::Midpoint2() {
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 == kNone || p2 == kNone) {
        UnHighlightAll();
        return;
    }
    const XY P = PointAt(p1), Q = PointAt(p2);
    const double length = FindDistance(P, Q);
    XY M = FindSpecificLengthAlongPQ(P, Q, length / 2);
    sel.SelPoint[3] = PlotXY(M.x, M.y);
    // A full point table leaves nothing to name.
    if (sel.SelPoint[3] != kNone)
        log.Line("Midpoint of   " + tables.Label(p1) + tables.Label(p2) + " is " +
                 tables.Label(sel.SelPoint[3]));
    UnHighlightAll();
}

void Engine::Intersect1() {
    const std::int16_t s = sel.SelStep;
    if (s < 1 || s > 3) {
        UnHighlightAll();
        return;
    }
    SelectObject(sel.SelObject[s]);
    const Slot hit = sel.SelObject[s];

    if (s == 3) {
        if (hit == sel.SelObject[2]) {
            UnHighlightObject(sel.SelObject[2]);
            sel.SelObject[2] = kNone;
            sel.SelStep = 2;
        } else if (hit == sel.SelObject[1]) {
            // The first is dropped and the second takes its place.
            UnHighlightObject(sel.SelObject[1]);
            sel.SelObject[1] = sel.SelObject[2];
            sel.SelObject[2] = kNone;
            sel.SelStep = 2;
        } else {
            UnHighlightAll();
        }
        sel.SelObject[3] = kNone;
        return;
    }
    if (s == 2 && (hit == kNone || hit == sel.SelObject[1])) {
        UnHighlightObject(sel.SelObject[1]);
        sel.SelObject[1] = kNone;
        sel.SelObject[2] = kNone;
        sel.SelStep = 1;
        return;
    }
    if (hit != kNone) {
        HighlightObject(hit);
        sel.SelStep = static_cast<std::int16_t>(s + 1);
    }
}

void Engine::Intersect3() {
    Slot first = sel.SelObject[1], second = sel.SelObject[2];
    if (first == kNone || second == kNone) {
        UnHighlightAll();
        return;
    }
    const CircleIntersection cut =
        IntersectObjects(tables.ObjXo[first], tables.ObjYo[first], tables.ObjRR[first],
                         tables.ObjXo[second], tables.ObjYo[second], tables.ObjRR[second]);
    UnHighlightObject(first);
    UnHighlightObject(second);

    // Only the points that could be created are named.
    Slot made[2] = {kNone, kNone};
    int count = 0;
    if (cut.ok >= 1) {
        XY A = cut.A;
        if (const Slot s = PlotXY(A.x, A.y); s != kNone) made[count++] = s;
    }
    if (cut.ok == 2) {
        XY B = cut.B;
        if (const Slot s = PlotXY(B.x, B.y); s != kNone) made[count++] = s;
    }

    // A line is always named before a circle.
    if (tables.ObjKind[first] == 'C' && tables.ObjKind[second] != 'C') std::swap(first, second);
    const bool circle1 = tables.ObjKind[first] == 'C', circle2 = tables.ObjKind[second] == 'C';
    const std::string names1 =
        tables.Label(tables.ObjP1[first]) + tables.Label(tables.ObjP2[first]);
    const std::string names2 =
        tables.Label(tables.ObjP1[second]) + tables.Label(tables.ObjP2[second]);
    if (!circle1 && !circle2) {
        log.Line("lines " + names1 + " & " + names2);
    } else if (!circle1) {
        log.Line("line " + names1 + " & circle " + names2);
    } else {
        log.Line("circles " + names1 + " & " + names2);
    }

    if (cut.ok == 0) {
        log.Line(!circle1 && !circle2 ? "     are parallel." : "     do not intersect.");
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
