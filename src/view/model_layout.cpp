#include "view/model_layout.h"

#include <algorithm>
#include <cmath>

#include "sketch/tables.h"

namespace horodisk {

namespace {
// The room between the two squares of Show Both, mm.
constexpr double kPanelGap = 2;
// The hyperbolic radius about the centre the half-plane frame always shows.
constexpr double kFramedRadius = 3;
}  // namespace

BoxMm ModelPanel::Square() const {
    BoxMm b;
    b.Add(dc.FNxx(-1), dc.FNyy(1));
    b.Add(dc.FNxx(1), dc.FNyy(-1));
    return b;
}

XY ModelPanel::MmFromModel(XY m) const {
    if (model != Model::HalfPlane) return {dc.FNxx(m.x), dc.FNyy(m.y)};
    const double s = Scale();
    return {dc.FNxx(-1) + (m.x - frameLeft) * s, dc.FNyy(-1) - (m.y - frameBottom) * s};
}

XY ModelPanel::ModelFromMm(XY mm) const {
    if (model != Model::HalfPlane) return {dc.FNxscr(mm.x), dc.FNyscr(mm.y)};
    const double s = Scale();
    return {(mm.x - dc.FNxx(-1)) / s + frameLeft, (dc.FNyy(-1) - mm.y) / s + frameBottom};
}

std::optional<XY> ModelPanel::DiskFromMm(XY mm) const {
    if (!dc.HasDisk()) return std::nullopt;
    const XY m = ModelFromMm(mm);
    switch (model) {
        case Model::Klein:
            if (!(m.x * m.x + m.y * m.y < 1)) return std::nullopt;
            break;
        case Model::HalfPlane: {
            const BoxMm sq = Square();
            if (!(m.y > 0) || mm.x < sq.x0 || mm.x > sq.x1 || mm.y < sq.y0 || mm.y > sq.y1)
                return std::nullopt;
            break;
        }
        default:
            break;
    }
    return DiskFromModel(model, m);
}

const ModelPanel* ModelLayout::PanelAt(XY mm) const {
    // The halves split at the gap's middle, so every position belongs to one of them.
    if (count == 1) return &panels[0];
    const double split = (panels[0].Square().x1 + panels[1].Square().x0) / 2;
    return mm.x < split ? &panels[0] : &panels[1];
}

BoxMm ModelLayout::Bounds() const {
    BoxMm b;
    for (int k = 0; k < count; ++k) b.Add(panels[k].Square());
    return b;
}

HalfPlaneFrame FitHalfPlane(const SketchTables& t) {
    // The disk of radius rho about i is the circle about (0, cosh rho) of radius sinh rho.
    double x0 = -std::sinh(kFramedRadius), x1 = std::sinh(kFramedRadius);
    double top = std::exp(kFramedRadius);
    for (Slot s = t.FirstPoint; s != kNone; s = t.NextPoint[s]) {
        const XY w = HalfPlaneFromDisk(t.PointAt(s));
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) continue;
        x0 = std::min(x0, w.x), x1 = std::max(x1, w.x);
        top = std::max(top, w.y);
    }
    // A margin of a twentieth on every side; the boundary line a fiftieth above the bottom.
    HalfPlaneFrame f;
    f.size = std::max((x1 - x0) * 1.1, top * 1.07);
    f.left = (x0 + x1) / 2 - f.size / 2;
    f.bottom = -f.size / 50;
    return f;
}

ModelLayout LayOutModels(const DrawConstants& dc, double areaWidth, Model model, bool both,
                         const SketchTables& tables) {
    ModelLayout layout;
    ModelPanel& first = layout.panels[0];
    first.dc = dc;
    first.model = both ? Model::Poincare : model;
    if (both && model != Model::Poincare) {
        // Two squares side by side, as large as the disk is, smaller where the area is narrow.
        DrawConstants half = dc;
        const double room = (areaWidth - dc.DiskLeft - kPanelGap - 1) / 4;
        if (room < half.DiskRadius && room > 0) {
            half.DiskRadius = room;
            half.ArcStep = 0.4 / room;
        }
        first.dc = half;
        ModelPanel& second = layout.panels[1];
        second.model = model;
        second.dc = half;
        second.dc.DiskLeft = half.DiskLeft + 2 * half.DiskRadius + kPanelGap;
        layout.count = 2;
    }
    for (int k = 0; k < layout.count; ++k) {
        ModelPanel& p = layout.panels[k];
        if (p.model != Model::HalfPlane) continue;
        const HalfPlaneFrame f = FitHalfPlane(tables);
        p.frameLeft = f.left;
        p.frameBottom = f.bottom;
        p.frameSize = f.size;
    }
    return layout;
}

}  // namespace horodisk
