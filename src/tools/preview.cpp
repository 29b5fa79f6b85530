/*
 * Keeps the stroke that follows the pointer while a second point is chosen, and decides when a
 * held press becomes a drag. PressForDrag arms ui.press at step 1, DragStarts disarms it once the
 * pointer has gone far enough, and from step 2 UpdatePreview draws from SelPoint[1]. Nothing here
 * writes to the sketch.
 */
#include "tools/preview.h"

#include <cmath>
#include <optional>

#include "tools/construct.h"
#include "tools/interaction.h"
#include "view/renderer.h"

namespace horodisk {

namespace {

std::optional<StoredObject> PreviewFor(const Interaction& ui) {
    const Selection& sel = ui.sel;
    if (sel.SelStep != 2 || sel.MouseDist < 0) return std::nullopt;
    const Slot first = sel.SelPoint[1];
    if (first == kNone || sel.HoverPoint == first) return std::nullopt;
    const XY P = ui.PointAt(first);
    // Snapped to the point under the pointer, as the click will pick it.
    const XY Q = sel.HoverPoint != kNone ? ui.PointAt(sel.HoverPoint) : XY{sel.MouseX, sel.MouseY};
    if (P.x == Q.x && P.y == Q.y) return std::nullopt;
    std::optional<StoredObject> o;
    switch (sel.ToolMode) {
        case Tool::DrawLineEndpoints:
            // The second slot is kNone because the pointer's end is no stored point yet; the shape
            // comes from P and Q alone.
            o = SegmentObject(first, kNone, P, Q);
            break;
        case Tool::DrawInfiniteLine:
            o = InfiniteLineObject(first, kNone, P, Q);
            break;
        case Tool::DrawCircle:
            o = CircleObject(first, kNone, P, Q);
            break;
        default:
            break;
    }
    // Two points a rounding apart give no stroke worth drawing.
    if (o && !(std::isfinite(o->xo) && std::isfinite(o->yo) && std::isfinite(o->rr) &&
               std::isfinite(o->alpha) && std::isfinite(o->beta)))
        return std::nullopt;
    return o;
}

}  // namespace

namespace {
bool Previews(Tool mode) {
    return mode == Tool::DrawLineEndpoints || mode == Tool::DrawInfiniteLine ||
           mode == Tool::DrawCircle;
}
}  // namespace

void PressForDrag(Interaction& ui) {
    const Selection& sel = ui.sel;
    ui.press.held = Previews(sel.ToolMode) && sel.SelStep == 1 && sel.MouseDist >= 0;
    // The press takes the last recorded pointer position, so lastX and lastY must be current
    // before this call.
    ui.press.x = ui.press.lastX;
    ui.press.y = ui.press.lastY;
}

bool DragStarts(Interaction& ui, double x, double y) {
    PressPick& p = ui.press;
    if (!p.held) return false;
    // The step or tool may have changed since the press; such a press can no longer start a drag.
    if (ui.sel.SelStep != 1 || !Previews(ui.sel.ToolMode)) {
        p.held = false;
        return false;
    }
    // A move of 2 mm in both directions is about 2.83 mm, so the press stays armed for the next
    // move.
    if (std::hypot(x - p.x, y - p.y) < kDragStartMm) return false;
    p.held = false;
    return true;
}

void UpdatePreview(Interaction& ui) {
    const std::optional<StoredObject> o = PreviewFor(ui);
    if (o)
        ui.View().ShowPreview(*o);
    else
        ui.View().HidePreview();
}

}  // namespace horodisk
