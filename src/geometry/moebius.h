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

// An isometry of the disk, z -> (a z + b) / (conj(b) z + conj(a)) with |a| > |b|: the
// matrix (a, b; conj(b), conj(a)) up to a positive factor. Any such pair is an exact
// isometry, rounded or not, so composing keeps it one; the map is applied in
// double-double, so a moved point carries one rounding, also near the rim.
struct Isometry {
    XY a{1, 0}, b{0, 0};

    XY operator()(XY z) const;
    // This map after `first`: z -> (*this)(first(z)).
    Isometry After(const Isometry& first) const;
    Isometry Inverse() const;

    // The hyperbolic translation along the geodesic through p and q that takes p to q.
    static Isometry Translation(XY p, XY q);
    // The same translation by the fraction s of the way (s = 1: Translation(p, q)).
    static Isometry TranslationPart(XY p, XY q, double s);
    // The rotation about the disk's centre by angle radians counter-clockwise.
    static Isometry Rotation(double angle);
    // z -> (z + p) / (1 + conj(p) z): FromCentre as an isometry; Inverse() is ToCentre.
    static Isometry FromCentre(XY p);
};

// Hyperbolic distance of P and Q, 2 asinh(|P - Q| / sqrt((1 - |P|^2)(1 - |Q|^2))): exact
// and well conditioned everywhere inside the disk.
double StableDistance(XY P, XY Q);

// 1 - |z|^2, and the factor 2 / (1 - |z|^2) by which the disk's metric scales Euclidean
// lengths at z.
double Room(XY z);
double MetricScale(XY z);

}  // namespace horodisk
