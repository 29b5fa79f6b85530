#pragma once
#include "geometry/coordinates.h"

namespace horodisk {

// The Euclidean circle carrying a geodesic and its two ideal endpoints.
// A diameter is stood in for by a circle of radius 1000 centred 1000 from the centre.
struct Geodesic {
    double xo = 0, yo = 0, rr = 0;
    XY A, B;
};

struct IdealPoints {
    XY A, B;
};

struct ArcAngles {
    double alpha = 0, beta = 0;
};

Geodesic FindLine(double xp, double yp, double xq, double yq);
inline Geodesic FindLine(XY p, XY q) {
    return FindLine(p.x, p.y, q.x, q.y);
}
IdealPoints FindIntersectionWithBoundary(double xo, double yo, double rr);
double FindAngleOfLine(double x1, double y1, double x2, double y2);
ArcAngles FindAlphaBeta(double xp, double yp, double xq, double yq, double xo, double yo);
inline ArcAngles FindAlphaBeta(XY p, XY q, double xo, double yo) {
    return FindAlphaBeta(p.x, p.y, q.x, q.y, xo, yo);
}

}  // namespace horodisk
