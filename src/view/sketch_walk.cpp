/*
 * Maps the sketch tables' model coordinates to the surface and draws them back to front, so points
 * and labels land over the strokes they cross. DrawSketch sets the colour, and the piece functions
 * draw in whatever colour is current, so a caller using one alone must set it first. Objects and
 * points are linked lists through the tables, each ending at kNone.
 */
#include "view/sketch_walk.h"

#include "geometry/coordinates.h"
#include "platform/surface.h"
#include "sketch/tables.h"
#include "view/arc.h"
#include "view/bounds.h"
#include "view/mark_geometry.h"

namespace horodisk {

void DrawBoundary(Surface& surface, const DrawConstants& dc) {
    surface.Circle(static_cast<float>(dc.FNxx(0)), static_cast<float>(dc.FNyy(0)),
                   static_cast<float>(dc.DiskRadius));
}

void DrawObjectStroke(Surface& surface, const DrawConstants& dc, const SketchTables& t, Slot i,
                      const BoxMm* clip) {
    // The radius is in disk units and scales with the disk: 0.5 at a DiskRadius of 80 draws 40.
    if (t.IsCircle(i)) {
        surface.Circle(static_cast<float>(dc.FNxx(t.ObjXo[i])),
                       static_cast<float>(dc.FNyy(t.ObjYo[i])),
                       static_cast<float>(t.ObjRR[i] * dc.DiskRadius));
        return;
    }
    StoredObject o = t.Object(i);
    DrawArc(surface, dc, o.xo, o.yo, o.rr, o.alpha, o.beta, clip);
}

void DrawPointMark(Surface& surface, const DrawConstants& dc, const SketchTables& t, Slot p,
                   const MarkSizes& sizes) {
    // Unlike an object's radius, pointRadius is already in surface units and is not multiplied by
    // DiskRadius.
    surface.Circle(static_cast<float>(dc.FNxx(t.PointX[p])),
                   static_cast<float>(dc.FNyy(t.PointY[p])), static_cast<float>(sizes.pointRadius));
}

void DrawLabel(Surface& surface, const DrawConstants& dc, const SketchTables& t, Slot p,
               const MarkSizes& sizes) {
    surface.SetCurrentXY(static_cast<float>(dc.FNxx(t.PointX[p]) + sizes.labelDx),
                         static_cast<float>(dc.FNyy(t.PointY[p]) + sizes.labelDy));
    surface.Print(t.Label(p));
}

bool DrawSketch(Surface& surface, const DrawConstants& dc, const SketchTables& t,
                const WalkStyle& style, const BoxMm* clip) {
    // With a clip box, whatever cannot reach it is left out: a repair draws only near it.
    // The boxes cost trigonometry, so a full redraw does not ask for them.
    surface.SetForeColor(style.boundary);
    const MarkSizes& z = style.sizes;
    if (!clip || BoundaryBox(dc, z).Intersects(*clip)) DrawBoundary(surface, dc);
    if (surface.Failed()) return false;
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
        if (clip && !ObjectBox(dc, t, i, z).Intersects(*clip)) continue;
        // Calling an empty std::function would throw, so without objectColor the objects take the
        // boundary's colour.
        surface.SetForeColor(style.objectColor ? style.objectColor(t.ObjLength[i])
                                               : style.boundary);
        DrawObjectStroke(surface, dc, t, i, clip);
        if (surface.Failed()) return false;
    }
    // Labels depend on points: with points off none is printed, even if style.labels is set.
    if (!style.points) return true;
    surface.SetForeColor(style.pointColor);
    for (Slot s = t.FirstPoint; s != kNone; s = t.NextPoint[s]) {
        // One test decides for both mark and label, so PointBox must cover the two.
        if (clip && !PointBox(dc, t, s, z).Intersects(*clip)) continue;
        DrawPointMark(surface, dc, t, s, z);
        if (surface.Failed()) return false;
        if (!style.labels) continue;
        DrawLabel(surface, dc, t, s, z);
        if (surface.Failed()) return false;
    }
    return true;
}

}  // namespace horodisk
