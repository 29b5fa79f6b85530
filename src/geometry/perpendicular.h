#pragma once
#include "geometry/carrier.h"
#include "geometry/coordinates.h"

namespace horodisk {

// The perpendicular from a point to a line stored with the circle (cx, cy, r).
struct Perpendicular {
    // The point as the stored circle below sees it: x kept 0.001 away from zero.
    XY from;
    // The circle through `from` orthogonal to the boundary and to the line, by the closed
    // formula whose values are stored with a perpendicular drawn at a point of the line;
    // hasCircle is false when the formula's adjustments leave it no real radius.
    bool hasCircle = false;
    double X = 0, Y = 0, R = 0;
    // The point lies on the line (within 0.01 of its circle, in the circle's own measure).
    bool onLine = false;
    // The exact foot of the perpendicular from the point itself, and the two points at
    // hyperbolic distance 2 from the foot on the perpendicular: T1 on the side of the
    // circle's counter-clockwise ideal endpoint, T2 on the other.
    XY foot, T1, T2;
};

Perpendicular FindPerpendicular(XY point, const Carrier& line);

}  // namespace horodisk
