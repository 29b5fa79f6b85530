#pragma once
#include "geometry/carrier.h"
#include "geometry/coordinates.h"
#include "geometry/distance.h"

namespace horodisk {

// Intersection points of two Euclidean circles inside the open unit disk: ok of
// them (0, 1 or 2); with ok = 1 the inside point is A. A and B are meaningless when ok = 0.
struct CircleIntersection {
    XY A, B;
    int ok = 0;
};

CircleIntersection FindIntersectPoint(const EuclideanCircle& n, const EuclideanCircle& u);
void SortDoubles(double& X, double& Y);

// The intersection points inside the disk of two stored objects given by their circles, as
// FindIntersectPoint counts and orders them (A is the point counter-clockwise of the line
// from N's centre to U's centre), but exact: a diameter's stand-in is the diameter it
// stands for, and the points come from closed vector forms without angles. Where a
// hyperbolic circle takes part, carriers whose gap (from touching outside or inside) is
// within kTangencyTolerance times the smaller radius touch: one point, however rounding
// fell. Two geodesics have no such tolerance: they meet in one point when their carriers
// cross inside the disk, however small the angle, and not at all when they do not cross or
// are one line (diameters whose directions' cross product is within kSameDiameter).
CircleIntersection IntersectObjects(const Carrier& n, const Carrier& u);
inline constexpr double kTangencyTolerance = 1e-9;
inline constexpr double kSameDiameter = 1e-15;

}  // namespace horodisk
