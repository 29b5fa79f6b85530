#pragma once
#include "geometry/coordinates.h"

namespace horodisk {

struct EuclideanCircle {
    double xo = 0, yo = 0, rr = 0;
};

struct PointPair {
    XY T1, T2;
};

// Hyperbolic distance of P and Q, given the ideal endpoints A, B of their geodesic.
double FindLength(double xp, double yp, double xq, double yq, XY A, XY B);
inline double FindLength(XY p, XY q, XY A, XY B) {
    return FindLength(p.x, p.y, q.x, q.y, A, B);
}
// Hyperbolic distance of P and Q: the one every tool measures with. It is the cross ratio of
// FindLength wherever that agrees with the exact form to within kLengthAgreement, so that
// ordinary lengths keep their very bits, and the exact form elsewhere (diameters, whose
// stand-in circle bends by up to 0.0005, and points near the boundary).
double FindDistance(XY p, XY q);
inline constexpr double kLengthAgreement = 1e-10;

// The points at hyperbolic distance length from P on the geodesic (xo, yo, rr; A, B):
// T1 on the side of B, T2 on the side of A.
PointPair FindSpecificLengthFromP(XY P, double xo, double yo, double rr, XY A, XY B, double length);
// The point at hyperbolic distance length from P on the geodesic through P and Q, on Q's
// side, placed by the isometry that moves P to the centre (exact on diameters too).
XY FindSpecificLengthAlongPQ(XY P, XY Q, double length);
// The Euclidean circle of the hyperbolic circle about centre with hyperbolic radius length.
EuclideanCircle FindCircle(XY centre, double length);

}  // namespace horodisk
