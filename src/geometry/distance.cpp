#include "geometry/distance.h"

#include <cmath>

#include "geometry/geodesic.h"
#include "geometry/moebius.h"
#include "geometry/tangent.h"
#include "platform/portable_math.h"
#include "platform/types.h"

namespace horodisk {

double FindLength(double xp, double yp, double xq, double yq, XY A, XY B) {
    const double PA = std::sqrt((xp - A.x) * (xp - A.x) + (yp - A.y) * (yp - A.y));
    const double PB = std::sqrt((xp - B.x) * (xp - B.x) + (yp - B.y) * (yp - B.y));
    const double QA = std::sqrt((xq - A.x) * (xq - A.x) + (yq - A.y) * (yq - A.y));
    const double QB = std::sqrt((xq - B.x) * (xq - B.x) + (yq - B.y) * (yq - B.y));
    return std::fabs(pmath::log((PA / PB) / (QA / QB)));
}

double FindDistance(XY p, XY q) {
    const Geodesic g = FindLine(p, q);
    const double partForm = FindLength(p, q, g.A, g.B);
    const double exact = StableDistance(p, q);
    return std::fabs(partForm - exact) <= kLengthAgreement ? partForm : exact;
}

// A point T of the arc seen from the circle's centre at angle s from B towards A has
// TA / TB = sin(phi/2) / tan(s/2) - cos(phi/2); the distance fixes TA / TB, hence s.
PointPair FindSpecificLengthFromP(XY P, double xo, double yo, double rr, XY A, XY B,
                                  double length) {
    const ArcAngles ab = FindAlphaBeta(A, B, xo, yo);
    const double phi = std::fabs(ab.alpha - ab.beta);
    const double PA = std::sqrt((P.x - A.x) * (P.x - A.x) + (P.y - A.y) * (P.y - A.y));
    const double PB = std::sqrt((P.x - B.x) * (P.x - B.x) + (P.y - B.y) * (P.y - B.y));
    const double k1 = (PA / PB) * pmath::exp(length) + pmath::cos(phi / 2);
    const double k2 = (PA / PB) * pmath::exp(-length) + pmath::cos(phi / 2);
    const double a1 = pmath::atan(pmath::sin(phi / 2) / k1);
    const double a2 = pmath::atan(pmath::sin(phi / 2) / k2);
    double t1, t2;
    if (ab.beta < ab.alpha) {
        t1 = ab.beta + 2 * a1;
        t2 = ab.beta + 2 * a2;
    } else {
        t1 = ab.beta - 2 * a1;
        t2 = ab.beta - 2 * a2;
    }
    PointPair r;
    r.T1 = {rr * pmath::cos(t1) + xo, rr * pmath::sin(t1) + yo};
    r.T2 = {rr * pmath::cos(t2) + xo, rr * pmath::sin(t2) + yo};
    return r;
}

namespace {
// Difference of two directions on the circle, in [0, pi]: 0.1 and 6.2 are close.
double AngleApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::fmin(d, 2 * kPi - d);
}
}  // namespace

// In the frame where P is the centre the geodesic towards Q is the radius towards the image
// of Q, and the point at distance length on it is at Euclidean radius tanh(length / 2).
// Both moves are applied in double-double: near the rim 1 - conj(P) z cancels, and in
// doubles a point 10 from P drifted by 3e-9.
XY FindSpecificLengthAlongPQ(XY P, XY Q, double length) {
    const Isometry fromP = Isometry::FromCentre(P);
    const XY w = fromP.Inverse()(Q);
    const double n = pmath::hypot(w.x, w.y);
    if (n > 0 && std::isfinite(n)) {
        const double t = pmath::tanh(length / 2);
        return fromP({t * (w.x / n), t * (w.y / n)});
    }
    // Q = P gives no direction: the construction of circles and arcs decides it.
    const Geodesic g = FindLine(P, Q);
    const PointPair t = FindSpecificLengthFromP(P, g.xo, g.yo, g.rr, g.A, g.B, length);
    const double thetaQ = FindTangentsAtEndpoints(P, Q).theta_1;
    const double theta1 = FindTangentsAtEndpoints(P, t.T1).theta_1;
    const double theta2 = FindTangentsAtEndpoints(P, t.T2).theta_1;
    return AngleApart(thetaQ, theta1) < AngleApart(thetaQ, theta2) ? t.T1 : t.T2;
}

// A hyperbolic circle is a Euclidean circle whose centre lies on the diameter through the
// hyperbolic centre. At Euclidean radius s the centre is atanh(s) in half-distances from
// the disk centre, so the circle crosses that diameter at the signed radii
// tanh(atanh(s) +- rho/2).
EuclideanCircle FindCircle(XY centre, double length) {
    const double s = pmath::hypot(centre.x, centre.y);
    const double a = pmath::atanh(s);
    const double outer = pmath::tanh(a + length / 2);
    const double inner = pmath::tanh(a - length / 2);
    const double mid = (outer + inner) / 2;
    EuclideanCircle c;
    // At the disk centre the direction is arbitrary and mid is 0 in every direction.
    if (s > 0) {
        c.xo = mid * (centre.x / s);
        c.yo = mid * (centre.y / s);
    }
    c.rr = (outer - inner) / 2;
    return c;
}

}  // namespace horodisk
