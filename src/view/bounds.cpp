#include "view/bounds.h"

#include <cmath>
#include <utility>

#include "geometry/coordinates.h"
#include "sketch/tables.h"
#include "view/mark_geometry.h"

namespace horodisk {

namespace {

// Half the widest pen (3 pixels) and the rasteriser's rounding, at any resolution the
// window runs at, with room to spare.
constexpr double kStrokeMargin = 1.0;  // mm
constexpr double kTurn = 2 * 3.14159265358979323846;

// The model-coordinate box of the arc from alpha to beta (alpha <= beta) of circle
// (xo, yo, rr): its ends and whichever of the four axis extremes it passes.
void AddArc(BoxMm& box, const DrawConstants& dc, double xo, double yo, double rr, double alpha,
            double beta) {
    const auto add = [&](double a) {
        box.Add(dc.FNxx(xo + rr * std::cos(a)), dc.FNyy(yo + rr * std::sin(a)));
    };
    add(alpha);
    add(beta);
    if (beta - alpha >= kTurn) {
        for (int k = 0; k < 4; ++k) add(k * kTurn / 4);
        return;
    }
    for (int k = static_cast<int>(std::ceil(alpha / (kTurn / 4))); k * (kTurn / 4) <= beta; ++k)
        add(k * kTurn / 4);
}

}  // namespace

BoxMm BoundaryBox(const DrawConstants& dc) {
    BoxMm b;
    b.Add(dc.FNxx(-1), dc.FNyy(1));
    b.Add(dc.FNxx(1), dc.FNyy(-1));
    return b.Grown(kStrokeMargin);
}

namespace {
// A box that is no number (a damaged sketch) is taken as the whole disk.
BoxMm Checked(const DrawConstants& dc, const BoxMm& b) {
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) ||
        !std::isfinite(b.y1))
        return BoundaryBox(dc);
    return b.Grown(kStrokeMargin);
}
}  // namespace

BoxMm ArcBox(const DrawConstants& dc, double xo, double yo, double rr, double alpha, double beta) {
    if (alpha > beta) std::swap(alpha, beta);
    if (!std::isfinite(alpha) || !std::isfinite(beta)) return BoundaryBox(dc);
    BoxMm b;
    AddArc(b, dc, xo, yo, rr, alpha, beta);
    return Checked(dc, b);
}

BoxMm CircleBox(const DrawConstants& dc, double xo, double yo, double rr) {
    BoxMm b;
    b.Add(dc.FNxx(xo - rr), dc.FNyy(yo + rr));
    b.Add(dc.FNxx(xo + rr), dc.FNyy(yo - rr));
    return Checked(dc, b);
}

BoxMm ObjectBox(const DrawConstants& dc, const SketchTables& t, Slot i) {
    if (t.IsCircle(i)) return CircleBox(dc, t.ObjXo[i], t.ObjYo[i], t.ObjRR[i]);
    return ArcBox(dc, t.ObjXo[i], t.ObjYo[i], t.ObjRR[i], t.ObjAlpha[i], t.ObjBeta[i]);
}

BoxMm PointBox(const DrawConstants& dc, const SketchTables& t, Slot p) {
    const double x = dc.FNxx(t.PointX[p]), y = dc.FNyy(t.PointY[p]);
    BoxMm b;
    b.Add(x - kPointRadius, y - kPointRadius);
    b.Add(x + kLabelDx + kLabelWidth, y + kLabelDy + kLabelHeight);
    return b.Grown(kStrokeMargin);
}

}  // namespace horodisk
