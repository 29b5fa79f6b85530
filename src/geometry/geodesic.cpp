#include "geometry/geodesic.h"

#include <cmath>

#include "platform/portable_math.h"
#include "platform/types.h"

namespace horodisk {

namespace {

// Radius of the circle that stands in for a diameter. Its values are stored in
// sketch files, so they must come out bit for bit as they always have.
constexpr double kDiameterRadius = 1000;

// The circle through P and Q orthogonal to the unit circle, for d = 2 (yp xq - yq xp) != 0.
// Its centre solves 2 xo x + 2 yo y = x^2 + y^2 + 1 for both points.
void OrthogonalCircle(double xp, double yp, double xq, double yq, double d, Geodesic& g) {
    const double s1 = (xp * xp + yp * yp) + 1;
    const double s2 = (xq * xq + yq * yq) + 1;
    if (std::fabs(xp) > 0.00001) {
        g.yo = (xq * s1 - xp * s2) / d;
        g.xo = (s1 - 2 * yp * g.yo) / (2 * xp);
    } else {
        g.xo = (yq * s1 - yp * s2) / (-d);
        g.yo = (s1 - 2 * xp * g.xo) / (2 * yp);
    }
    g.rr = std::sqrt((xp - g.xo) * (xp - g.xo) + (yp - g.yo) * (yp - g.yo));
}

// The diameter through the point farther from the centre (Q on a tie), as the
// radius-1000 circle centred a quarter turn counter-clockwise from that point.
void DiameterStandIn(double xp, double yp, double xq, double yq, Geodesic& g) {
    if (xp * xp + yp * yp > xq * xq + yq * yq) {
        const double m = std::sqrt(xp * xp + yp * yp);
        g.xo = -1000 * (yp / m);
        g.yo = 1000 * (xp / m);
    } else {
        const double m = std::sqrt(xq * xq + yq * yq);
        g.xo = -1000 * (yq / m);
        g.yo = 1000 * (xq / m);
    }
    g.rr = kDiameterRadius;
}

}  // namespace

Geodesic FindLine(double xp, double yp, double xq, double yq) {
    Geodesic g;
    const double d = 2 * (yp * xq - yq * xp);
    if (std::fabs(d) >= 0.001) {
        OrthogonalCircle(xp, yp, xq, yq, d, g);
    } else {
        // Nearly collinear with the centre. Two close points near the centre are
        // nearly collinear whatever their angle, so the true circle is kept unless it
        // is flatter than the stand-in (or does not exist).
        bool useStandIn = d == 0;
        if (!useStandIn) {
            OrthogonalCircle(xp, yp, xq, yq, d, g);
            useStandIn = !(g.rr <= kDiameterRadius);  // also when the division ran away
        }
        if (useStandIn) DiameterStandIn(xp, yp, xq, yq, g);
    }
    const IdealPoints ends = FindIntersectionWithBoundary(g.xo, g.yo, g.rr);
    g.A = ends.A;
    g.B = ends.B;
    return g;
}

IdealPoints FindIntersectionWithBoundary(double xo, double yo, double rr) {
    const double m = xo * xo + yo * yo;
    IdealPoints p;
    p.A = {(xo + rr * yo) / m, (yo - rr * xo) / m};
    p.B = {(xo - rr * yo) / m, (yo + rr * xo) / m};
    return p;
}

double FindAngleOfLine(double x1, double y1, double x2, double y2) {
    if (x2 == x1) return y2 > y1 ? kPi / 2 : (3 * kPi) / 2;
    double a = pmath::atan((y2 - y1) / (x2 - x1));
    if (x2 < x1) a = kPi + a;
    if (a < 0) a = 2 * kPi + a;
    return a;
}

ArcAngles FindAlphaBeta(double xp, double yp, double xq, double yq, double xo, double yo) {
    ArcAngles r;
    r.alpha = FindAngleOfLine(xo, yo, xp, yp);
    r.beta = FindAngleOfLine(xo, yo, xq, yq);
    if (std::fabs(r.beta - r.alpha) > kPi) {
        if (r.alpha < r.beta)
            r.alpha = r.alpha + 2 * kPi;
        else
            r.beta = r.beta + 2 * kPi;
    }
    return r;
}

}  // namespace horodisk
