#include "geometry/tangent.h"

#include <cmath>
#include <numbers>

#include "geometry/geodesic.h"
#include "geometry/moebius.h"
#include "platform/portable_math.h"
#include "platform/types.h"

namespace horodisk {

// The tangent is perpendicular to the radius; of its two senses, the one towards
// (x1, y1) is chosen by the coordinate in which that point is farther away.
double FindTangentAtPoint(double X, double Y, double x1, double y1, double xo, double yo) {
    double theta;
    if (std::fabs(Y - yo) < 0.000001)
        theta = kPi / 2;
    else
        theta = pmath::atan(-(X - xo) / (Y - yo));
    const double dx = std::fabs(X - x1);
    const double dy = std::fabs(Y - y1);
    if (dy >= dx) {
        if (theta >= 0) {
            if (Y > y1) theta = kPi + theta;
        } else {
            if (Y < y1) theta = kPi + theta;
            if (Y > y1) theta = 2 * kPi + theta;
        }
    } else {
        if (theta >= 0) {
            if (X > x1) theta = kPi + theta;
        } else {
            if (X > x1) theta = kPi + theta;
            if (X < x1) theta = 2 * kPi + theta;
        }
    }
    return theta;
}

namespace {

// Each direction is taken towards a point of the arc 0.01 (Euclidean) inside its end.
Tangents ArcTangents(double xp, double yp, double xq, double yq) {
    const Geodesic g = FindLine(xp, yp, xq, yq);
    const ArcAngles ab = FindAlphaBeta(xp, yp, xq, yq, g.xo, g.yo);
    double a1, a2;
    if (ab.alpha < ab.beta) {
        a1 = ab.alpha + 0.01 / g.rr;
        a2 = ab.beta - 0.01 / g.rr;
    } else {
        a1 = ab.alpha - 0.01 / g.rr;
        a2 = ab.beta + 0.01 / g.rr;
    }
    const double t1x = g.rr * pmath::cos(a1) + g.xo, t1y = g.rr * pmath::sin(a1) + g.yo;
    const double t2x = g.rr * pmath::cos(a2) + g.xo, t2y = g.rr * pmath::sin(a2) + g.yo;
    Tangents t;
    t.theta_1 = FindTangentAtPoint(xp, yp, t1x, t1y, g.xo, g.yo);
    t.theta_2 = FindTangentAtPoint(xq, yq, t2x, t2y, g.xo, g.yo);
    return t;
}

// Difference of two directions on the circle, in [0, pi].
double Apart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2 * std::numbers::pi);
    return std::fmin(d, 2 * std::numbers::pi - d);
}

// The arc's direction where it agrees with the exact one (its rounding and the old pi's
// 4.1e-10 per half turn included), the exact one elsewhere.
double Choose(double arc, double exact) {
    if (exact < 0) return arc;  // two equal points: no direction at all
    return Apart(arc, exact) <= kDirectionAgreement ? arc : exact;
}

}  // namespace

Tangents FindTangentsAtEndpoints(XY p, XY q) {
    const Tangents arc = ArcTangents(p.x, p.y, q.x, q.y);
    Tangents t;
    t.theta_1 = Choose(arc.theta_1, DirectionTowards(p, q));
    t.theta_2 = Choose(arc.theta_2, DirectionTowards(q, p));
    return t;
}

double AngleBetween(double theta, double phi) {
    double angle = std::fabs(theta - phi) * (180 / kPi);
    if (angle > 180) angle = 360 - angle;
    return angle;
}

}  // namespace horodisk
