/*
 * Computes the rectangle of surface millimetres that a stroke or mark can touch. Positions in disk
 * coordinates go through dc's FNxx and FNyy, are gathered in a BoxMm, and the box is then grown by
 * the stroke margin. Arcs and circles whose numbers are damaged fall back to the box of the whole
 * disk.
 */
#include "view/bounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/coordinates.h"
#include "sketch/tables.h"
#include "view/mark_geometry.h"

namespace horodisk {

namespace {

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
    // A full turn passes all four extremes whatever alpha is, so the loop below only ever sees
    // less than one turn.
    if (beta - alpha >= kTurn) {
        for (int k = 0; k < 4; ++k) add(k * kTurn / 4);
        return;
    }
    // Starts at the first quarter turn not below alpha. From -1 to 2, ceil(-0.64) gives k = 0,
    // then k = 1 (1.57) is added and k = 2 (3.14) stops the loop.
    for (int k = static_cast<int>(std::ceil(alpha / (kTurn / 4))); k * (kTurn / 4) <= beta; ++k)
        add(k * kTurn / 4);
}

}  // namespace

BoxMm BoundaryBox(const DrawConstants& dc, const MarkSizes& sizes) {
    BoxMm b;
    b.Add(dc.FNxx(-1), dc.FNyy(1));
    b.Add(dc.FNxx(1), dc.FNyy(-1));
    return b.Grown(sizes.strokeMargin);
}

namespace {
// A box that is no number (a damaged sketch) is taken as the whole disk.
BoxMm Checked(const DrawConstants& dc, const BoxMm& b, const MarkSizes& sizes) {
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) ||
        !std::isfinite(b.y1))
        return BoundaryBox(dc, sizes);
    return b.Grown(sizes.strokeMargin);
}
}  // namespace

BoxMm ArcBox(const DrawConstants& dc, double xo, double yo, double rr, double alpha, double beta,
             const MarkSizes& sizes) {
    // AddArc counts upward from alpha, so the ends must be in order; only the local copies are
    // exchanged.
    if (alpha > beta) std::swap(alpha, beta);
    // Must precede AddArc, which casts a multiple of alpha to int: that is undefined for an
    // infinity or NaN.
    if (!std::isfinite(alpha) || !std::isfinite(beta)) return BoundaryBox(dc, sizes);
    BoxMm b;
    AddArc(b, dc, xo, yo, rr, alpha, beta);
    return Checked(dc, b, sizes);
}

BoxMm CircleBox(const DrawConstants& dc, double xo, double yo, double rr, const MarkSizes& sizes) {
    BoxMm b;
    b.Add(dc.FNxx(xo - rr), dc.FNyy(yo + rr));
    b.Add(dc.FNxx(xo + rr), dc.FNyy(yo - rr));
    return Checked(dc, b, sizes);
}

BoxMm ObjectBox(const DrawConstants& dc, const SketchTables& t, Slot i, const MarkSizes& sizes) {
    if (t.IsCircle(i)) return CircleBox(dc, t.ObjXo[i], t.ObjYo[i], t.ObjRR[i], sizes);
    return ArcBox(dc, t.ObjXo[i], t.ObjYo[i], t.ObjRR[i], t.ObjAlpha[i], t.ObjBeta[i], sizes);
}

BoxMm PointBox(const DrawConstants& dc, const SketchTables& t, Slot p, const MarkSizes& sizes) {
    const double x = dc.FNxx(t.PointX[p]), y = dc.FNyy(t.PointY[p]);
    BoxMm b;
    b.Add(x - sizes.pointRadius, y - sizes.pointRadius);
    // The farther of the mark's edge and the label's far side: with a radius of 0.5, an offset of
    // 0.7 and a width of 5.5, x + 6.2.
    b.Add(x + std::max(sizes.pointRadius, sizes.labelDx + sizes.labelWidth),
          y + std::max(sizes.pointRadius, sizes.labelDy + sizes.labelHeight));
    return b.Grown(sizes.strokeMargin);
}

}  // namespace horodisk
