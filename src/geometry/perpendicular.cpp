#include "geometry/perpendicular.h"

#include <cmath>

#include "geometry/carrier.h"
#include "geometry/geodesic.h"
#include "geometry/moebius.h"
#include "platform/portable_math.h"

namespace horodisk {

namespace {

// Keeps a value away from zero for the divisions of the closed formula, on its own side:
// replacing -0.0009 by +0.001 would move the construction to the other side of the axis.
double AwayFromZero(double v) {
    if (std::fabs(v) >= 0.001) return v;
    return v < 0 ? -0.001 : 0.001;  // an exact zero (either sign) goes up
}

XY Unit(XY v) {
    const double n = pmath::hypot(v.x, v.y);
    return {v.x / n, v.y / n};
}

}  // namespace

// In the frame where the point is the centre, the line's ideal ends a, b stay on the unit
// circle; the perpendicular is the diameter at right angles to the chord ab, and the foot
// is (a + b) / (2 + |a - b|), the point of the line nearest the centre.
Perpendicular FindPerpendicular(XY point, const Carrier& line) {
    const double cx = line.xo, cy = line.yo, r = line.rr;
    Perpendicular p;
    const double px = AwayFromZero(point.x), py = point.y;
    p.from = {px, py};

    const double d = AwayFromZero(cx - px);
    const double k1 = (cx * cx + cy * cy - r * r - px * px - py * py) / (2 * d);
    const double k2 = (px * px + py * py + 1) / (2 * px);
    const double m = AwayFromZero((py - cy) / d + py / px);
    p.Y = (k2 - k1) / m;
    p.X = (px * px + py * py - 2 * py * p.Y + 1) / (2 * px);
    const double R2 = p.X * p.X + p.Y * p.Y - 1;
    p.hasCircle = R2 >= 0;
    p.R = p.hasCircle ? std::sqrt(R2) : 0;

    const double t = ((px - cx) * (px - cx) + (py - cy) * (py - cy)) / r;
    p.onLine = !(std::fabs(t - r) > 0.01);

    const IdealEnds ends = IdealEndsOf(line);
    const XY a = Unit(ToCentre(point, ends.a)), b = Unit(ToCentre(point, ends.b));
    const double chord = pmath::hypot(a.x - b.x, a.y - b.y);
    const XY footW{(a.x + b.x) / (2 + chord), (a.y + b.y) / (2 + chord)};
    p.foot = FromCentre(point, footW);

    // Along the perpendicular v, from the foot at f: tanh(atanh(f) +- 1).
    XY v{-(a.y - b.y) / chord, (a.x - b.x) / chord};
    if (p.hasCircle) {
        const XY B = FindIntersectionWithBoundary(p.X, p.Y, p.R).B;
        const XY bW = ToCentre(point, B);
        if (bW.x * v.x + bW.y * v.y < 0) v = {-v.x, -v.y};
    }
    const double f = footW.x * v.x + footW.y * v.y;
    const double t1 = pmath::tanh(1.0);
    const double ahead = (f + t1) / (1 + f * t1), behind = (f - t1) / (1 - f * t1);
    p.T1 = FromCentre(point, {ahead * v.x, ahead * v.y});
    p.T2 = FromCentre(point, {behind * v.x, behind * v.y});
    return p;
}

}  // namespace horodisk
