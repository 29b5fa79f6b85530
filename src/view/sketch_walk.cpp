#include "view/sketch_walk.h"

#include "geometry/coordinates.h"
#include "platform/surface.h"
#include "sketch/tables.h"
#include "view/arc.h"

namespace horodisk {

namespace {
constexpr float kPointRadius = 0.5f;              // mm
constexpr double kLabelDx = 0.7, kLabelDy = 0.5;  // mm from the point to the label's corner
}  // namespace

void DrawBoundary(Surface& surface, const DrawConstants& dc) {
    surface.Circle(static_cast<float>(dc.FNxx(0)), static_cast<float>(dc.FNyy(0)),
                   static_cast<float>(dc.DiskRadius));
}

void DrawObjectStroke(Surface& surface, const DrawConstants& dc, const SketchTables& t, Slot i,
                      const BoxMm* clip) {
    if (t.IsCircle(i)) {
        surface.Circle(static_cast<float>(dc.FNxx(t.ObjXo[i])),
                       static_cast<float>(dc.FNyy(t.ObjYo[i])),
                       static_cast<float>(t.ObjRR[i] * dc.DiskRadius));
        return;
    }
    StoredObject o = t.Object(i);
    DrawArc(surface, dc, o.xo, o.yo, o.rr, o.alpha, o.beta, clip);
}

void DrawPointMark(Surface& surface, const DrawConstants& dc, const SketchTables& t, Slot p) {
    surface.Circle(static_cast<float>(dc.FNxx(t.PointX[p])),
                   static_cast<float>(dc.FNyy(t.PointY[p])), kPointRadius);
}

void DrawLabel(Surface& surface, const DrawConstants& dc, const SketchTables& t, Slot p) {
    surface.SetCurrentXY(static_cast<float>(dc.FNxx(t.PointX[p]) + kLabelDx),
                         static_cast<float>(dc.FNyy(t.PointY[p]) + kLabelDy));
    surface.Print(t.Label(p));
}

bool DrawSketch(Surface& surface, const DrawConstants& dc, const SketchTables& t,
                const WalkStyle& style) {
    surface.SetForeColor(style.boundary);
    DrawBoundary(surface, dc);
    if (surface.Failed()) return false;
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
        surface.SetForeColor(style.objectColor ? style.objectColor(t.ObjLength[i])
                                               : style.boundary);
        DrawObjectStroke(surface, dc, t, i);
        if (surface.Failed()) return false;
    }
    if (!style.points) return true;
    surface.SetForeColor(style.pointColor);
    for (Slot s = t.FirstPoint; s != kNone; s = t.NextPoint[s]) {
        DrawPointMark(surface, dc, t, s);
        if (surface.Failed()) return false;
        if (!style.labels) continue;
        DrawLabel(surface, dc, t, s);
        if (surface.Failed()) return false;
    }
    return true;
}

}  // namespace horodisk
