#include "geometry/intersection.h"

#include <cmath>
#include <utility>

#include "geometry/carrier.h"
#include "geometry/double_double.h"
#include "geometry/geodesic.h"
#include "platform/portable_math.h"
#include "platform/types.h"

namespace horodisk {

namespace {
bool Inside(XY p) {
    return p.x * p.x + p.y * p.y < 1;
}
}  // namespace

CircleIntersection FindIntersectPoint(const EuclideanCircle& n, const EuclideanCircle& u) {
    const double Nxo = n.xo, Nyo = n.yo, Nrr = n.rr, Uxo = u.xo, Uyo = u.yo, Urr = u.rr;
    CircleIntersection r;
    const double D2 = (Uxo - Nxo) * (Uxo - Nxo) + (Uyo - Nyo) * (Uyo - Nyo);
    const double D = std::sqrt(D2);
    if (D > Nrr + Urr || Nrr > D + Urr || Urr > D + Nrr) return r;  // apart, or one inside
    if (D < 0.00001) return r;                                      // concentric
    const double c = FindAngleOfLine(Nxo, Nyo, Uxo, Uyo);
    // Cosine of the angle at N's centre between U's centre and the intersection points.
    const double k = ((D2 + Nrr * Nrr) - Urr * Urr) / ((2 * D) * Nrr);

    // Touching circles: rounding can put k just outside [-1, 1], or just inside and
    // split the one point into two. The touching point lies towards U's centre (k = 1)
    // or away from it (k = -1, U around N).
    const bool touching = D == Nrr + Urr || D == std::fabs(Nrr - Urr) || !(std::fabs(k) < 1);
    if (touching) {
        const double h = k >= 0 ? 0.0 : kPi;
        r.A = {Nxo + Nrr * pmath::cos(c + h), Nyo + Nrr * pmath::sin(c + h)};
        r.B = r.A;
        r.ok = Inside(r.A) ? 1 : 0;
        return r;
    }

    double h = pmath::atan(std::sqrt(1 - k * k) / k);
    if (h < 0) h = kPi + h;
    r.A = {Nxo + Nrr * pmath::cos(c + h), Nyo + Nrr * pmath::sin(c + h)};
    r.B = {Nxo + Nrr * pmath::cos(c - h), Nyo + Nrr * pmath::sin(c - h)};
    const bool inA = Inside(r.A), inB = Inside(r.B);
    if (inA && inB) {
        r.ok = 2;
    } else if (inA) {
        r.ok = 1;
    } else if (inB) {
        r.ok = 1;
        r.A = r.B;
    }
    return r;
}

void SortDoubles(double& X, double& Y) {
    if (X > Y) std::swap(X, Y);
}

namespace {

// Up to two meeting points of two carriers, anywhere in the plane.
struct Meeting {
    int count = 0;
    XY p[2];
};

XY Plus(XY a, XY b, double t) {
    return {a.x + t * b.x, a.y + t * b.y};
}

// The line through the centre with unit direction u and the circle (c, r).
Meeting LineAndCircle(XY u, XY c, double r) {
    Meeting m;
    const double along = u.x * c.x + u.y * c.y;  // the centre's foot on the line
    const double off = std::fabs(u.x * c.y - u.y * c.x);
    const XY foot{along * u.x, along * u.y};
    const double gap = off - r;
    if (std::fabs(gap) <= kTangencyTolerance * r) {
        m.count = 1;
        m.p[0] = foot;
    } else if (gap < 0) {
        const double h = std::sqrt((r - off) * (r + off));
        m.count = 2;
        m.p[0] = Plus(foot, u, h);
        m.p[1] = Plus(foot, u, -h);
    }
    return m;
}

// Two circles. The half chord comes from the two gaps, so that it keeps its digits when
// the circles nearly touch.
Meeting TwoCircles(XY c1, double r1, XY c2, double r2) {
    Meeting m;
    const double D = pmath::hypot(c2.x - c1.x, c2.y - c1.y);
    if (D < 0.00001) return m;  // concentric
    const XY e{(c2.x - c1.x) / D, (c2.y - c1.y) / D};
    const double outer = D - (r1 + r2);           // > 0: apart
    const double inner = D - std::fabs(r1 - r2);  // < 0: one inside the other
    const double tol = kTangencyTolerance * std::fmin(r1, r2);
    if (std::fabs(outer) <= tol) {
        m.count = 1;
        m.p[0] = Plus(c1, e, r1 + outer / 2);
    } else if (std::fabs(inner) <= tol) {
        // Touching inside: on the far side of the larger circle's centre from the smaller.
        m.count = 1;
        m.p[0] = Plus(c1, e, r1 >= r2 ? r1 + inner / 2 : -r1 + inner / 2);
    } else if (outer < 0 && inner > 0) {
        const double a = (D * D + (r1 - r2) * (r1 + r2)) / (2 * D);
        const double h2 = (-outer) * (D + r1 + r2) * inner * (D + std::fabs(r1 - r2));
        const double h = std::sqrt(h2) / (2 * D);
        const XY base = Plus(c1, e, a);
        const XY normal{-e.y, e.x};
        m.count = 2;
        m.p[0] = Plus(base, normal, h);
        m.p[1] = Plus(base, normal, -h);
    }
    return m;
}

// A carrier that is a geodesic: a diameter, or a circle around a centre outside the disk
// (a hyperbolic circle lies inside it, centre and all).
bool IsGeodesic(const Carrier& c) {
    return c.diameter || c.xo * c.xo + c.yo * c.yo > 1;
}

DD Dot(DD ax, DD ay, DD bx, DD by) {
    return ax * bx + ay * by;
}

XY Round(DD x, DD y) {
    return {x.Round(), y.Round()};
}

// The crossing inside the disk of the geodesic with orthogonal circle about c and the
// geodesic whose chord with it is the diameter along v (for two orthogonal circles their
// common chord lies on a diameter, at right angles to the centres' difference): the points
// t v with |t v - c|^2 = |c|^2 - 1. There are two, inverse to each other in the rim, when
// s = v.c / |v| exceeds 1; the inside one is at t |v| = 1 / (s + sqrt(s^2 - 1)), a form
// without cancellation.
bool CrossingOnDiameter(DD vx, DD vy, double cx, double cy, XY& at) {
    const DD s = Dot(vx, vy, cx, cy), v2 = Dot(vx, vy, vx, vy);
    const DD gap = s * s - v2;
    if (!(gap.hi > 0)) return false;
    const DD k = s.hi > 0 ? s + Sqrt(gap) : s - Sqrt(gap);
    at = Round(vx / k, vy / k);
    return true;
}

// Two geodesics, without a tolerance: they meet where they cross inside the disk, however
// small the angle. A geodesic is the one its carrier names: an orthogonal circle by its
// centre alone (the stored radius is that centre's, to rounding), a stand-in by the
// direction of its diameter. At a tiny angle the crossing moves by the stored fields'
// rounding over the angle's sine, so every step is in double-double; the point then
// carries the last step's rounding only. Geodesics that do not cross, or share an ideal
// point, give nothing.
Meeting TwoGeodesics(const Carrier& n, const Carrier& u) {
    Meeting m;
    if (n.diameter && u.diameter) {
        // Two diameters meet at the centre, unless their directions agree to rounding.
        if (std::fabs(n.dir.x * u.dir.y - n.dir.y * u.dir.x) > kSameDiameter) m.count = 1;
        return m;
    }
    if (n.diameter || u.diameter) {
        // The stand-in's centre is its diameter's direction turned a quarter turn.
        const Carrier& l = n.diameter ? n : u;
        const Carrier& c = n.diameter ? u : n;
        if (CrossingOnDiameter(l.yo, -l.xo, c.xo, c.yo, m.p[0])) m.count = 1;
        return m;
    }
    const DD dx = DD(u.xo) - n.xo, dy = DD(u.yo) - n.yo;
    if (CrossingOnDiameter(-dy, dx, n.xo, n.yo, m.p[0])) m.count = 1;
    return m;
}

}  // namespace

CircleIntersection IntersectObjects(const Carrier& n, const Carrier& u) {
    const double Nxo = n.xo, Nyo = n.yo, Nrr = n.rr, Uxo = u.xo, Uyo = u.yo, Urr = u.rr;
    Meeting m;
    if (IsGeodesic(n) && IsGeodesic(u)) {
        m = TwoGeodesics(n, u);
    } else if (n.diameter) {
        m = LineAndCircle(n.dir, {Uxo, Uyo}, Urr);
    } else if (u.diameter) {
        m = LineAndCircle(u.dir, {Nxo, Nyo}, Nrr);
    } else {
        m = TwoCircles({Nxo, Nyo}, Nrr, {Uxo, Uyo}, Urr);
    }

    CircleIntersection r;
    if (m.count == 1) {
        r.A = r.B = m.p[0];
        r.ok = Inside(r.A) ? 1 : 0;
        return r;
    }
    if (m.count == 0) return r;
    // A is the point on the counter-clockwise side of the line between the stored centres.
    const XY normal{-(Uyo - Nyo), Uxo - Nxo};
    const auto side = [&](XY p) { return normal.x * (p.x - Nxo) + normal.y * (p.y - Nyo); };
    XY A = m.p[0], B = m.p[1];
    if (side(B) > side(A)) std::swap(A, B);
    const bool inA = Inside(A), inB = Inside(B);
    if (inA && inB) {
        r.A = A;
        r.B = B;
        r.ok = 2;
    } else if (inA || inB) {
        r.A = r.B = inA ? A : B;
        r.ok = 1;
    }
    return r;
}

}  // namespace horodisk
