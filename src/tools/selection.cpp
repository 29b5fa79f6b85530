#include <cmath>

#include "geometry/geodesic.h"
#include "geometry/intersection.h"
#include "tools/interaction.h"
#include "view/model_walk.h"
#include "view/renderer.h"

namespace horodisk {

namespace {
// The panel of another model under the pointer, where picking is on its picture.
const ModelPanel* ImagePanel(const Renderer& view, XY mm) {
    const ModelLayout& models = view.layout();
    if (models.Plain()) return nullptr;
    const ModelPanel* panel = models.PanelAt(mm);
    return panel->model == Model::Poincare ? nullptr : panel;
}

bool IsPicked(const Selection& sel, Slot p) {
    for (int k = 1; k <= 4; ++k)
        if (sel.SelPoint[k] == p) return true;
    return false;
}
}  // namespace

void Interaction::SelectPoint(bool force) {
    if (sel.MouseDist < 0) return;
    Slot found = PointUnderPointer();
    if (sel.HoverPoint != kNone && sel.HoverPoint != found && !IsPicked(sel, sel.HoverPoint))
        view.UnHighlightPoint(sel.HoverPoint);
    if (found != kNone) view.HighlightPoint(found);
    sel.HoverPoint = found;

    if (sel.InClick) {
        if (sel.SelStep == 1) {
            // A new step: Undo only ever concerns the last delete step.
            sel.UndoPoints = 0;
            sel.UndoObjects = 0;
        }
        if (found == kNone && force) found = PlotXY(sel.MouseX, sel.MouseY);
    }
    if (found == kNone) return;
    if (IsPicked(sel, found)) return;  // a point cannot be picked twice in one step
    // Never beyond the last selection entry, however a tool counts its steps.
    if (sel.InClick && sel.SelStep >= 1 && sel.SelStep <= 6) {
        sel.SelPoint[sel.SelStep] = found;
        ++sel.SelStep;
        sel.HoverPoint = kNone;
    }
}

Slot Interaction::PointUnderPointer() const {
    if (const ModelPanel* image = ImagePanel(view, pointerMm))
        return PointAtImage(*image, tables, pointerMm);
    for (Slot i = tables.FirstPoint; i != kNone; i = tables.NextPoint[i]) {
        if (std::fabs(sel.MouseX - tables.PointX[i]) < 0.015 &&
            std::fabs(sel.MouseY - tables.PointY[i]) < 0.015)
            return i;
    }
    return kNone;
}

Slot Interaction::SelectObject() const {
    if (const ModelPanel* image = ImagePanel(view, pointerMm))
        return ObjectAtImage(*image, tables, pointerMm);
    const double mx = sel.MouseX, my = sel.MouseY;
    for (Slot i = tables.FirstObject; i != kNone; i = tables.NextObject[i]) {
        const StoredObject o = tables.Object(i);
        const double r = o.rr;
        const double cx = o.xo, cy = o.yo;
        const double d = ((mx - cx) * (mx - cx) + (my - cy) * (my - cy)) / r;
        if (!(std::fabs(d - r) < 0.03)) continue;
        if (o.IsCircle()) return i;
        ArcAngles a = FindAlphaBeta(tables.PointAt(o.p1), {mx, my}, cx, cy);
        // A file may hold an arc's angles either way round.
        double lo = o.alpha, hi = o.beta;
        SortDoubles(lo, hi);
        if (hi > 2 * kPi && a.beta < kPi) a.beta += 2 * kPi;
        if (lo < a.beta && a.beta < hi) return i;
    }
    return kNone;
}

}  // namespace horodisk
