#pragma once
#include "geometry/coordinates.h"

namespace horodisk {

// The disk's isometry that moves P to the centre, z -> (z - P) / (1 - conj(P) z), and its
// inverse. Its derivative at P is real and positive, so directions at P are kept: the
// geodesic from P towards Q leaves P in the direction of ToCentre(P, Q).
XY ToCentre(XY P, XY z);
XY FromCentre(XY P, XY w);

// Direction in radians, in [0, 2 pi) of the true pi, in which the geodesic from P leaves
// towards Q; -1 when P and Q are the same point.
double DirectionTowards(XY P, XY Q);

// The point at hyperbolic distance length from P along the geodesic that leaves P in the
// direction of the unit vector u.
XY AlongDirection(XY P, XY u, double length);

// Hyperbolic distance of P and Q, 2 asinh(|P - Q| / sqrt((1 - |P|^2)(1 - |Q|^2))): exact
// and well conditioned everywhere inside the disk.
double StableDistance(XY P, XY Q);

// 1 - |z|^2, and the factor 2 / (1 - |z|^2) by which the disk's metric scales Euclidean
// lengths at z.
double Room(XY z);
double MetricScale(XY z);

}  // namespace horodisk
