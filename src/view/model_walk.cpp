#include "view/model_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/surface.h"
#include "sketch/tables.h"
#include "view/arc.h"
#include "view/model_image.h"
#include "view/model_layout.h"
#include "view/sketch_walk.h"

namespace horodisk {

namespace {

// The disk's picking reach: 0.015 model units about a point, and about as much either side
// of an object's carrier.
constexpr double kPickReach = 0.015;

ImageCurve& Scratch() {
    thread_local ImageCurve curve;
    return curve;
}

// The images of the tables' objects in the panels drawn last, each kept with the fields it
// was made from: a repair or a pick then maps only what changed since, and an image is a
// function of the panel and those fields alone, so a kept one is the same to the bit.
class ImageCache {
  public:
    const ImageCurve& Of(const ModelPanel& panel, const SketchTables& t, Slot i) {
        Entry& e = For(panel).entries[static_cast<std::size_t>(i)];
        const StoredObject o = t.Object(i);
        if (!(e.valid && SameShape(e.key, o))) {
            ShapeImage(panel, o, e.curve);
            e.key = o;
            e.valid = true;
        }
        return e.curve;
    }

  private:
    // Bit for bit, so that a negative zero or a field that is no number keys its own image.
    static bool SameShape(const StoredObject& a, const StoredObject& b) {
        const double fa[] = {a.xo, a.yo, a.rr, a.alpha, a.beta};
        const double fb[] = {b.xo, b.yo, b.rr, b.alpha, b.beta};
        return a.kind == b.kind && std::memcmp(fa, fb, sizeof fa) == 0;
    }
    struct Entry {
        bool valid = false;
        StoredObject key;
        ImageCurve curve;
    };
    struct Panel {
        bool used = false;
        ModelPanel panel;
        std::array<Entry, SketchTables::kSlots + 1> entries;
    };
    // The screen's panel and one more (paper, a picture file) before they take turns.
    Panel& For(const ModelPanel& panel) {
        for (Panel& p : panels_)
            if (p.used && p.panel == panel) return p;
        Panel& p = panels_[next_];
        next_ = (next_ + 1) % panels_.size();
        p.used = true;
        p.panel = panel;
        for (Entry& e : p.entries) e.valid = false;
        return p;
    }
    std::array<Panel, 2> panels_;
    std::size_t next_ = 0;
};

const ImageCurve& CachedImage(const ModelPanel& panel, const SketchTables& t, Slot i) {
    thread_local ImageCache cache;
    return cache.Of(panel, t, i);
}

void StrokeNear(Surface& surface, const std::vector<PointF>& pts, const BoxMm& clip) {
    // A closed curve (an ellipse, a circle) blends where its ends meet as one stroke: cut
    // in two there, the seam would be blended twice. It goes whole.
    const bool closed = pts.size() > 2 && std::hypot(pts.front().x - pts.back().x,
                                                     pts.front().y - pts.back().y) < kClipReach / 8;
    if (pts.size() < 2 || closed) return surface.Polyline(pts.data(), pts.size());
    StrokeRunsNear(surface, pts.data(), pts.size(), clip);
}

// With a clip box (a repair), only the stretches of the image near it: a half-plane's
// geodesics are long arcs across the square that a small box meets in a few pieces.
void Stroke(Surface& surface, const ImageCurve& curve, const BoxMm* clip = nullptr) {
    thread_local std::vector<PointF> pts;
    std::size_t from = 0;
    for (std::size_t end : curve.runEnds) {
        pts.clear();
        for (std::size_t k = from; k < end; ++k)
            pts.push_back(
                {static_cast<float>(curve.points[k].x), static_cast<float>(curve.points[k].y)});
        if (clip)
            StrokeNear(surface, pts, *clip);
        else
            surface.Polyline(pts.data(), pts.size());
        from = end;
    }
}

// Where a point shows in the panel, if inside its square.
bool PointImage(const ModelPanel& panel, const SketchTables& t, Slot p, XY& mm) {
    mm = panel.MmFromDisk(t.PointAt(p));
    if (panel.model == Model::Poincare) return true;
    const BoxMm sq = panel.Square();
    return mm.x >= sq.x0 && mm.x <= sq.x1 && mm.y >= sq.y0 && mm.y <= sq.y1;
}

void PanelBoundary(Surface& surface, const ModelPanel& panel) {
    if (panel.model != Model::HalfPlane) return DrawBoundary(surface, panel.dc);
    ImageCurve& c = Scratch();
    BoundaryImage(panel, c);
    Stroke(surface, c);
}

BoxMm PanelBoundaryBox(const ModelPanel& panel, const MarkSizes& z) {
    if (panel.model != Model::HalfPlane) return BoundaryBox(panel.dc, z);
    ImageCurve& c = Scratch();
    BoundaryImage(panel, c);
    return c.box.Grown(z.strokeMargin);
}

void PanelObject(Surface& surface, const ModelPanel& panel, const SketchTables& t, Slot i,
                 const BoxMm* clip) {
    if (panel.model == Model::Poincare) return DrawObjectStroke(surface, panel.dc, t, i, clip);
    Stroke(surface, CachedImage(panel, t, i), clip);
}

BoxMm PanelObjectBox(const ModelPanel& panel, const SketchTables& t, Slot i, const MarkSizes& z) {
    if (panel.model == Model::Poincare) return ObjectBox(panel.dc, t, i, z);
    return CachedImage(panel, t, i).box.Grown(z.strokeMargin);
}

// The box PointBox gives, about the point's image.
BoxMm PanelPointBox(const ModelPanel& panel, const SketchTables& t, Slot p, const MarkSizes& z) {
    XY mm;
    if (!PointImage(panel, t, p, mm)) return {};
    BoxMm b;
    b.Add(mm.x - z.pointRadius, mm.y - z.pointRadius);
    b.Add(mm.x + std::max(z.pointRadius, z.labelDx + z.labelWidth),
          mm.y + std::max(z.pointRadius, z.labelDy + z.labelHeight));
    return b.Grown(z.strokeMargin);
}

void PanelPoint(Surface& surface, const ModelPanel& panel, const SketchTables& t, Slot p,
                const MarkSizes& z) {
    XY mm;
    if (!PointImage(panel, t, p, mm)) return;
    surface.Circle(static_cast<float>(mm.x), static_cast<float>(mm.y),
                   static_cast<float>(z.pointRadius));
}

void PanelLabel(Surface& surface, const ModelPanel& panel, const SketchTables& t, Slot p,
                const MarkSizes& z) {
    XY mm;
    if (!PointImage(panel, t, p, mm)) return;
    surface.SetCurrentXY(static_cast<float>(mm.x + z.labelDx),
                         static_cast<float>(mm.y + z.labelDy));
    surface.Print(t.Label(p));
}

// Everything a Klein or half-plane panel draws lies in its square, but for the marks and
// labels of points near its edges.
BoxMm PanelReach(const ModelPanel& panel, const MarkSizes& z) {
    const double out =
        std::max({z.pointRadius, z.labelDx + z.labelWidth, z.labelDy + z.labelHeight});
    return panel.Square().Grown(out + z.strokeMargin);
}

bool DrawPanel(Surface& surface, const ModelPanel& panel, const SketchTables& t,
               const WalkStyle& style, const BoxMm* clip) {
    if (panel.model == Model::Poincare) return DrawSketch(surface, panel.dc, t, style, clip);
    const MarkSizes& z = style.sizes;
    // A repair in Show Both's other panel has nothing to draw here.
    if (clip && !PanelReach(panel, z).Intersects(*clip)) return true;
    surface.SetForeColor(style.boundary);
    if (!clip || PanelBoundaryBox(panel, z).Intersects(*clip)) PanelBoundary(surface, panel);
    if (surface.Failed()) return false;
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
        const ImageCurve& c = CachedImage(panel, t, i);
        if (clip && !c.box.Grown(z.strokeMargin).Intersects(*clip)) continue;
        surface.SetForeColor(style.objectColor ? style.objectColor(t.ObjLength[i])
                                               : style.boundary);
        Stroke(surface, c, clip);
        if (surface.Failed()) return false;
    }
    if (!style.points) return true;
    surface.SetForeColor(style.pointColor);
    for (Slot s = t.FirstPoint; s != kNone; s = t.NextPoint[s]) {
        if (clip && !PanelPointBox(panel, t, s, z).Intersects(*clip)) continue;
        PanelPoint(surface, panel, t, s, z);
        if (surface.Failed()) return false;
        if (!style.labels) continue;
        PanelLabel(surface, panel, t, s, z);
        if (surface.Failed()) return false;
    }
    return true;
}

// Distance from q to the segment ab.
double SegmentDistance(XY q, XY a, XY b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
    u = std::fmin(1.0, std::fmax(0.0, u));
    return std::hypot(q.x - (a.x + u * dx), q.y - (a.y + u * dy));
}

}  // namespace

bool DrawSketch(Surface& surface, const ModelLayout& layout, const SketchTables& t,
                const WalkStyle& style, const BoxMm* clip) {
    if (layout.Plain()) return DrawSketch(surface, layout.panels[0].dc, t, style, clip);
    return DrawSketchInModels(surface, layout, t, style, clip);
}

bool DrawSketchInModels(Surface& surface, const ModelLayout& layout, const SketchTables& t,
                        const WalkStyle& style, const BoxMm* clip) {
    for (int k = 0; k < layout.count; ++k)
        if (!DrawPanel(surface, layout.panels[k], t, style, clip)) return false;
    return true;
}

void DrawObjectInModels(Surface& surface, const ModelLayout& layout, const SketchTables& t, Slot i,
                        const BoxMm* clip) {
    for (int k = 0; k < layout.count; ++k) PanelObject(surface, layout.panels[k], t, i, clip);
}

void DrawPointInModels(Surface& surface, const ModelLayout& layout, const SketchTables& t, Slot p,
                       const MarkSizes& z) {
    for (int k = 0; k < layout.count; ++k) PanelPoint(surface, layout.panels[k], t, p, z);
}

void DrawLabelInModels(Surface& surface, const ModelLayout& layout, const SketchTables& t, Slot p,
                       const MarkSizes& z) {
    for (int k = 0; k < layout.count; ++k) PanelLabel(surface, layout.panels[k], t, p, z);
}

PanelBoxes ObjectBoxInModels(const ModelLayout& layout, const SketchTables& t, Slot i,
                             const MarkSizes& z) {
    PanelBoxes b;
    for (int k = 0; k < layout.count; ++k) b.Add(PanelObjectBox(layout.panels[k], t, i, z));
    return b;
}

PanelBoxes PointBoxInModels(const ModelLayout& layout, const SketchTables& t, Slot p,
                            const MarkSizes& z) {
    PanelBoxes b;
    for (int k = 0; k < layout.count; ++k) b.Add(PanelPointBox(layout.panels[k], t, p, z));
    return b;
}

void DrawShapeInModels(Surface& surface, const ModelLayout& layout, const StoredObject& o,
                       const BoxMm* clip) {
    for (int k = 0; k < layout.count; ++k) {
        const ModelPanel& panel = layout.panels[k];
        if (panel.model != Model::Poincare) {
            ImageCurve& c = Scratch();
            ShapeImage(panel, o, c);
            Stroke(surface, c, clip);
        } else if (o.IsCircle()) {
            // As DrawObjectStroke draws a stored one, at this panel's constants.
            surface.Circle(static_cast<float>(panel.dc.FNxx(o.xo)),
                           static_cast<float>(panel.dc.FNyy(o.yo)),
                           static_cast<float>(o.rr * panel.dc.DiskRadius));
        } else {
            double alpha = o.alpha, beta = o.beta;
            DrawArc(surface, panel.dc, o.xo, o.yo, o.rr, alpha, beta, clip);
        }
    }
}

PanelBoxes ShapeBoxInModels(const ModelLayout& layout, const StoredObject& o, const MarkSizes& z) {
    PanelBoxes b;
    for (int k = 0; k < layout.count; ++k) {
        const ModelPanel& panel = layout.panels[k];
        if (panel.model == Model::Poincare) {
            b.Add(o.IsCircle() ? CircleBox(panel.dc, o.xo, o.yo, o.rr, z)
                               : ArcBox(panel.dc, o.xo, o.yo, o.rr, o.alpha, o.beta, z));
            continue;
        }
        ImageCurve& c = Scratch();
        ShapeImage(panel, o, c);
        b.Add(c.box.Grown(z.strokeMargin));
    }
    return b;
}

Slot PointAtImage(const ModelPanel& panel, const SketchTables& t, XY mm) {
    const double reach = kPickReach * panel.dc.DiskRadius;
    for (Slot i = t.FirstPoint; i != kNone; i = t.NextPoint[i]) {
        XY at;
        if (!PointImage(panel, t, i, at)) continue;
        if (std::fabs(mm.x - at.x) < reach && std::fabs(mm.y - at.y) < reach) return i;
    }
    return kNone;
}

Slot ObjectAtImage(const ModelPanel& panel, const SketchTables& t, XY mm) {
    const double reach = kPickReach * panel.dc.DiskRadius;
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
        const ImageCurve& c = CachedImage(panel, t, i);
        if (!c.box.Grown(reach).Intersects(BoxMm{mm.x, mm.y, mm.x, mm.y})) continue;
        std::size_t from = 0;
        for (std::size_t end : c.runEnds) {
            for (std::size_t k = from; k + 1 < end; ++k)
                if (SegmentDistance(mm, c.points[k], c.points[k + 1]) < reach) return i;
            if (end - from == 1 && SegmentDistance(mm, c.points[from], c.points[from]) < reach)
                return i;
            from = end;
        }
    }
    return kNone;
}

}  // namespace horodisk
